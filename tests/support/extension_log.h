#pragma once
// The wire extension as a raw participant of the tests sees it: a record's bytes, and the
// extension's records in what a participant received, original records skipped.

#include <cstdint>
#include <vector>

#include "records/extension_reader.h"
#include "records/extension_record.h"
#include "records/record_decoder.h"
#include "records/record_handler.h"
#include "support/loopback_peer.h"

inline Bytes Ext(const CExtensionRecord& record) {
  Bytes out;
  record.AppendTo(out);
  return out;
}

class CExtensionLog : public CRecordHandler {
 public:
  void OnSize(std::int32_t, std::int32_t) override {}
  void OnCellsBegin(const CellRect&) override {}
  void OnCell(int, int, cell) override {}
  void OnCellsEnd(const CellRect&) override { ++cells; }
  void OnInsertRow(std::int32_t) override {}
  void OnTerminate() override { terminated = true; }
  void OnUnknownTag(std::int32_t tag) override {
    ++unknownTags;
    if (reader.Take(static_cast<std::uint32_t>(tag)) == CExtensionReader::Status::kRecord) {
      records.push_back(reader.Record());
      cellsBefore.push_back(cells);
    }
  }
  std::vector<std::uint8_t> Kinds() const {
    std::vector<std::uint8_t> kinds;
    for (const auto& r : records) kinds.push_back(r.kind);
    return kinds;
  }
  CExtensionReader reader;
  std::vector<CExtensionRecord> records;
  std::vector<int> cellsBefore;  // of each record: how many REC_CELLS came before it
  int cells = 0;
  int unknownTags = 0;  // every word of the extension among them
  bool terminated = false;
};

inline CExtensionLog Log(const Bytes& bytes) {
  CExtensionLog log;
  CRecordDecoder decoder(log, CRecordDecoder::Role::kClient);
  for (std::size_t at = 0; at < bytes.size();) {
    const auto result = decoder.Feed(bytes.data() + at, bytes.size() - at);
    at += result.consumed;
    if (result.status != CRecordDecoder::Status::kTerminated) break;
  }
  return log;
}

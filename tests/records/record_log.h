/*
 * Turns each decoder callback into a line of text and keeps the lines in call order. A test passes
 * the log to a decoder as its handler, feeds bytes and then reads the lines. Nothing clears them,
 * so separate runs need separate logs.
 */
#pragma once
// A record handler that writes every event as one line of text, so that whole decoding
// runs compare as one value.

#include <string>
#include <vector>

#include "records/record_handler.h"

class CRecordLog : public CRecordHandler {
 public:
  void OnSize(std::int32_t width, std::int32_t height) override {
    Add("size " + std::to_string(width) + " " + std::to_string(height));
  }
  void OnCellsBegin(const CellRect& r) override { Add("begin " + Rect(r)); }
  void OnCell(int x, int y, cell value) override {
    Add("cell " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(value));
  }
  void OnCellsEnd(const CellRect& r) override { Add("end " + Rect(r)); }
  void OnInsertRow(std::int32_t row) override { Add("insert " + std::to_string(row)); }
  void OnTerminate() override { Add("terminate"); }
  // A negative tag gives a line starting "tag -", which the extension tests look for.
  void OnUnknownTag(std::int32_t tag) override { Add("tag " + std::to_string(tag)); }

  std::vector<std::string> events;

 private:
  static std::string Rect(const CellRect& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " +
           std::to_string(r.right) + " " + std::to_string(r.bottom);
  }
  void Add(std::string line) { events.push_back(std::move(line)); }
};

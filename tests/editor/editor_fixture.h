#pragma once
// An editor on a small picture in a document core that counts as connected, so every
// change it makes is also caught as the records it sends. Pictures are written and read
// as lines of characters: '.' is the blank cell, and a few block characters have
// letters of their own (see Glyph).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/change_link.h"
#include "core/document_core.h"
#include "editor/editor.h"

class CEditorHost : public CDocumentCore::Host, public CChangeLink {
 public:
  void SetModified() override {}
  bool CanRequestSize() const override { return false; }
  void RequestSize(int, int) override {}
  void SendOwn(const std::vector<std::uint8_t>& bytes) override {
    sent.insert(sent.end(), bytes.begin(), bytes.end());
  }
  void RepaintCells(const CellRect&) override {}
  void RepaintAll() override {}
  std::vector<std::uint8_t> sent;
};

// One cell a REC_CELLS record carried.
struct CSentCell {
  int x, y;
  cell value;
  bool oneRow;  // the record's rectangle was one row high
};

class EditorTest : public ::testing::Test {
 protected:
  EditorTest();

  // A picture of the lines' size holding their characters in attribute 0x07.
  void Load(const std::vector<std::string>& lines);
  std::vector<std::string> Text() const;
  CCellGrid& Grid() const;
  // The letter a character is written as, and back.
  static char Glyph(int ch);
  static int Code(char glyph);
  // Press at the first point, move through the others, release at the last.
  void Gesture(const std::vector<CToolPoint>& points, int modifiers = 0);
  void UseTool(const char* name);
  // Every cell the editor sent since the picture was loaded.
  std::vector<CSentCell> Sent() const;
  // Remembers the cells as they are, for ExpectOnlyChangesSent (Load does it too).
  void Snapshot();
  // Each cell sent since the snapshot lies in a one-row record, differs from what the
  // snapshot held there and shows what the picture holds now; and each cell that
  // changed was sent.
  void ExpectOnlyChangesSent() const;
  // Undo takes the picture back to the snapshot, and there is no step before it.
  void ExpectUndoneInOneStep();
  std::vector<cell> m_before;

  CEditorHost host;
  CDocumentCore core;
  CEditor editor;
};

/*
 * Gives each test a document, a temporary folder and scripted answers in place of dialogs. The
 * constructor hands the script to the document class and resets width settings that are shared and
 * would carry over from the test before; the destructor withdraws the script before it is
 * destroyed. Tests place bytes in the folder, run the document on them and read the results back.
 */
#pragma once
// A document as the template makes it, with the modal seam and the width question
// scripted, and a temporary folder for its files.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "doc/quorvel_doc.h"
#include "formats/binary_format.h"
#include "formats/width_prompt.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "support/scripted_modal_service.h"
#include "support/scripted_width_prompt.h"
#include "support/read_whole_file.h"

class DocTest : public ::testing::Test {
 protected:
  DocTest() {
    width.cancelWhenEmpty = true;
    CQuorvelDoc::SetWidthPrompt(&width);
    TheScreenMode().binaryWidth = -1;
    CBinaryFormat::lastBinaryWidth = 80;
    // The document is a member here, so it must not delete itself.
    doc.m_bAutoDelete = false;
  }
  ~DocTest() override { CQuorvelDoc::SetWidthPrompt(nullptr); }

  std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
  static QByteArray Read(const std::string& path) {
    return ReadWholeFile<QByteArray>(path);
  }
  static void Write(const std::string& path, const QByteArray& bytes) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  CCellGrid& Grid() { return *doc.GetPicture()->grid; }

  QTemporaryDir dir;
  CScriptedModalService modal;
  CScriptedWidthPrompt width;
  CQuorvelDoc doc;
};

#pragma once
// The canvas document: one per open picture. It owns the picture list (only the first
// picture is ever used), the registered file formats and the two connection objects,
// and implements New, Open, Load, Save, Save As and Close.

#include <string>
#include <vector>

#include "framework/document.h"
#include "model/cell.h"

class CClientSocket;
class CFileFormat;
class CListeningSocket;
class CPicture;
class CWidthPrompt;

class CQuorvelDoc : public CDocument {
 public:
  CQuorvelDoc();
  ~CQuorvelDoc() override;

  // One new blank picture of the screen mode's default size (80 x 200).
  BOOL OnNewDocument() override;
  // The framework's open check, then LoadPicture; "Failed to open document." when the
  // file vanished in between.
  BOOL OnOpenDocument(const std::string& path) override;
  // Writes the first picture through the binary format. The old file at path survives a
  // failed save and keeps its owner, group, mode and links (see CFileSaver).
  BOOL OnSaveDocument(const std::string& path) override;
  // Releases the pictures, then the connections, then the frames and the document.
  void OnCloseDocument() override;
  // A copy under another name; the document keeps its path and title.
  void OnFileSaveAs() override;

  // Reads path into the first picture (a new one when there is none) and repaints every
  // view; 1 when loaded, 0 when the file cannot be opened (nothing changes then).
  int LoadPicture(const std::string& path);

  // The document's picture: the first of m_pictures. There is always one after a
  // successful OnNewDocument or OnOpenDocument.
  CPicture* GetPicture() const;

  // Repaints rect (cells) in every view of the document that shows cells.
  void InvalidateCells(CellRect& rect);

  // Deletes the client connection (which tells the server) and clears the pointer.
  void CloseClientSocket();
  // Releases the connections; with none it does nothing.
  void OnBreakConnection();

  // The width prompt the binary format asks when loading; null answers Cancel. The
  // application installs the one that shows the width dialog.
  static void SetWidthPrompt(CWidthPrompt* prompt);
  static CWidthPrompt* GetWidthPrompt();

  // The filter list of every picture file dialog (open, save as, load).
  static const char* const kPictureFilter;

  CClientSocket* m_pClientSocket = nullptr;
  CListeningSocket* m_pListeningSocket = nullptr;
  std::vector<CFileFormat*> m_formats;
  std::vector<CPicture*> m_pictures;
};

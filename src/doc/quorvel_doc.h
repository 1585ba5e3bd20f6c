#pragma once
// The canvas document: one per open picture. A thin adapter of the framework's document
// over the document core, which owns the pictures (only the first is ever used) and
// makes every change to them; this class supplies the core with the modified flag, the
// connection and the views' repaint, owns the registered file formats and the two
// connection objects, and implements New, Open, Load, Save, Save As and Close.

#include <QCoreApplication>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/file_result.h"
#include "core/document_connection.h"
#include "core/document_core.h"
#include "core/presence.h"
#include "doc/presence_notes.h"
#include "framework/document.h"
#include "model/cell.h"

class CClientSocket;
class CCmdUI;
class CFile;
class CFileFormat;
class CListeningSocket;
class CSessionServer;
class CWebServer;
class CPicture;
class CRecoveryCopy;
class CWidthPrompt;
class QWidget;
struct PictureFile;

class CQuorvelDoc : public CDocument, private CDocumentCore::Host, private CDocumentConnection::Observer {
  Q_DECLARE_TR_FUNCTIONS(CQuorvelDoc)

 public:
  CQuorvelDoc();
  ~CQuorvelDoc() override;

  // One new blank picture of the screen mode's default size (80 x 200).
  BOOL OnNewDocument() override;
  // The framework's open check, then LoadPicture; a failure shows its message (the
  // file and the cause, or the format's refusal).
  BOOL OnOpenDocument(const std::string& path) override;
  // Writes the first picture through WritePictureFile, in the format of path's extension
  // (binary for any other); a failure shows its message. The old file at path survives a
  // failed save and keeps its owner, group, mode and links (see CFileSaver).
  BOOL OnSaveDocument(const std::string& path) override;
  // Releases the pictures, then the connections, then the frames and the document.
  void OnCloseDocument() override;
  // A copy under another name; the document keeps its path and title.
  void OnFileSaveAs() override;

  // Reads path, in the format its content or extension asks for, into a new picture of
  // the file's size, which the core then takes as a whole and repaints every view with.
  // Nothing changes unless the result is Ok; otherwise it says why, naming the file. As
  // kOpened the document is neither marked nor sent anything; the Load command passes
  // kLoaded, which does both.
  CFileResult LoadPicture(const std::string& path, CDocumentCore::Origin origin = CDocumentCore::Origin::kOpened);
  // The same for a file already open (its name chooses the format with its content),
  // which it closes.
  CFileResult LoadPicture(CFile& file, CDocumentCore::Origin origin);

  // A picture kept against a crash becomes this new document's: untitled, named title,
  // and modified, with no saved state for undo to bring back.
  void TakeRecoveredPicture(PictureFile& read, const std::string& title);
  // The copy of this picture kept against a crash while it is unsaved (the application
  // writes it); removed when the picture is saved, brought back by undo to what was
  // saved, or closed. Null: none is kept. Replacing it leaves the old one's files.
  void SetRecoveryCopy(std::unique_ptr<CRecoveryCopy> copy);
  CRecoveryCopy* RecoveryCopy() const { return m_pRecoveryCopy.get(); }
  // Counted up at every change of the picture, its description or its modified flag,
  // so that a copy is written only when it is behind.
  std::uint64_t ChangeCount() const { return m_nChanges; }
  void SetModifiedFlag(bool modified = true) override;

  // The one place that changes the picture.
  CDocumentCore& Core() { return m_core; }
  // Who else shares the picture and what they said: filled by the connection, kept by
  // the document.
  CPresence& Presence() { return m_presence; }
  const CPresence& Presence() const { return m_presence; }
  // The document's side of its connection; null when alone.
  CDocumentConnection* Connection() const;
  // The connection speaks the wire extension: cursors, chat, sizes and descriptions
  // travel.
  bool SpeaksExtension() const;
  // The alias this copy announces on its next connection.
  void SetAlias(std::string alias) { m_strAlias = std::move(alias); }

  // The document's picture: the first of m_pictures. There is always one after a
  // successful OnNewDocument or OnOpenDocument.
  CPicture* GetPicture() const;

  // Repaints rect (cells) in every view of the document that shows cells.
  void InvalidateCells(CellRect& rect);

  // A connection for this document: it applies what arrives through the core; when
  // the attempt to join fails or the server ends the conversation, it is closed through
  // CloseClientSocket and the user told why. Not yet connected; the caller starts it
  // with Join and stores it in m_pClientSocket.
  CClientSocket* CreateClientSocket();
  // The server ended the conversation: closes the connection, then says so once (see
  // TellSessionEnded).
  void OnConnectionEnded(const std::string& message);
  // The join the client connection started has ended: failure is empty when it is made.
  // A joined picture (not the serving one) is the server's from then on, no longer the
  // file's: the title names the server and Save asks for a name. A failure releases the
  // connections (the server too, when it was the serving copy's own) and is shown.
  void OnJoined(const std::string& failure);
  // Shows message in a box over this document's window, unless a box about an ended
  // session is already open: then it goes to the status bar only, so that a session
  // that ends for many windows at once never stacks one box over another.
  void TellSessionEnded(const std::string& message);
  // The text of the connection pane: "Connecting to 127.0.0.1:7011...", "Serving on
  // port 7011, 3 copies", "Connected to 127.0.0.1:7011", or nothing when alone.
  std::string ConnectionState() const;
  // Shows text in the prompt pane of every window of this document.
  void ShowNote(const std::string& text) override;
  // Closing the window that serves the picture ends the session for the others: with
  // others joined it asks first (Cancel keeps it open); then the framework's question
  // about unsaved changes.
  BOOL SaveModified() override;
  // Deletes the client connection (which tells the server) and clears the pointer.
  void CloseClientSocket();
  // The connection commands of the Canvas menu. Start Server serves this picture (and
  // keeps its file) and joins it through "localhost"; Connect to Server first has an
  // unsaved picture saved or given up (Cancel stops), then joins another copy's server,
  // without waiting: the window goes on working while it connects. Break Connection
  // leaves, or stops connecting (and, when serving, stops the server for everybody),
  // and says so in the status bar. Every failure says so in a message box and leaves the
  // document alone.
  void OnStartServer();
  void OnConnectToServer();
  void OnBreakConnectionCommand();
  // Releases the connections, the client first; with none it does nothing.
  void OnBreakConnection();
  // Start Server and Connect to Server are enabled exactly when there is no connection,
  // Break Connection exactly when there is one (or one is being made).
  void OnUpdateStartOrConnect(CCmdUI* pCmdUI);
  void OnUpdateBreakConnection(CCmdUI* pCmdUI);

  // What the connection dialogs offer next time: shared by every document of the
  // process, set whenever a dialog is confirmed, never saved.
  static std::string s_strServerAlias;
  static std::string s_strClientAlias;
  static std::string s_strServerAddress;
  static unsigned g_nServerPort;
  static unsigned s_nListenPort;
  // Where Start Server listens: every local IPv4 address when empty, as the program
  // always does; tests narrow it to the loopback address.
  static std::string s_strServerBindAddress;
  // Whether Start Server also serves the spectators' web page, and on which port.
  static int s_bWebPage;
  static unsigned s_nWebPort;

  // The width prompt the binary format asks when loading; null answers Cancel. The
  // application installs the one that shows the width dialog.
  static void SetWidthPrompt(CWidthPrompt* prompt);
  static CWidthPrompt* GetWidthPrompt();

  // The picture types, from the format registry, for the dialogs that write a file.
  std::string GetSaveFilter() const override;
  std::string GetDefaultExtension() const override;

  CClientSocket* m_pClientSocket = nullptr;
  // The session served, owned; the two below point into it while it serves.
  CSessionServer* m_pSessionServer = nullptr;
  CListeningSocket* m_pListeningSocket = nullptr;
  CWebServer* m_pWebServer = nullptr;  // the spectators' page of the session served, if any
  std::vector<CFileFormat*> m_formats;

 private:
  // CDocumentCore::Host
  void SetModified() override;
  void ClearModified() override;
  void RepaintCells(const CellRect& rect) override;
  void RepaintAll() override;

  // The alias this copy announces on its next connection.
  std::string m_strAlias;
  std::unique_ptr<CRecoveryCopy> m_pRecoveryCopy;
  std::uint64_t m_nChanges = 0;
  CPresence m_presence;
  CPresenceNotes m_presenceNotes;
  unsigned m_nPresenceRevision = 0;
  unsigned m_nChatRevision = 0;

  // Declared before m_pictures, which refers into it.
  CDocumentCore m_core;

 public:
  // The window message boxes about this document open over: its first frame.
  QWidget* OwnWindow() const;
  // The hint UpdateAllViews passes when only the others' cursors and selections moved.
  static constexpr long kHintPresence = 1;
  // Counted up at each change of the participants or the chat, so the panels redraw
  // only what changed.
  unsigned PresenceRevision() const { return m_nPresenceRevision; }
  unsigned ChatRevision() const { return m_nChatRevision; }
  // CDocumentConnection::Observer, also called by whoever fills the presence: the views
  // repaint the cursors, the status bar says who joined or left, and the panels follow
  // at once, whether or not any input reaches the program.
  void PresenceChanged() override;
  void ChatChanged() override;
  void DescriptionChanged() override;
  void LookChanged() override;
  // Back on the server after a lost connection: the status bar says how.
  void Rejoined(bool exact) override;
  // Back on a restarted server that lost what it had confirmed here: asks, once the
  // connection is done with the records at hand, whether to send this window's picture,
  // take the server's, or keep both (the server's in a new window).
  void ServerOlder(std::shared_ptr<const CCellGrid> mine) override;
  // What ServerOlder asks, and the answer carried out (tests call it directly).
  void OfferOwnPicture(const CCellGrid& mine);

  // The core's picture list, under the name the formats and the tests know it by.
  std::vector<CPicture*>& m_pictures;
};

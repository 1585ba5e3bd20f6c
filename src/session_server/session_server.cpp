#include "session_server/session_server.h"

#include <QString>
#include <utility>

#include "base/translation.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/picture_look.h"
#include "server/greeting.h"
#include "server/session_recorder.h"
#include "server/shared_picture.h"
#include "session_server/session_journal.h"
#include "web/web_server.h"

CSessionServer::CSessionServer(const CPicture& picture) : m_picture(picture) {}

CSessionServer::~CSessionServer() {
  Stop();
  // Ended well: the picture is safe where its owner keeps it.
  if (m_pJournal && m_bStarted && !m_bKeepJournal) m_pJournal->Recorder().Remove();
}

bool CSessionServer::Start(const SessionServerSettings& settings) {
  m_failedStep = Step::none;
  m_strFailure.clear();
  const SessionDisplay display{m_picture.iceColours, m_picture.ninePixelColumns, m_picture.legacyAspect};
  // First: the hub's copy starts as what the journal ends on.
  std::unique_ptr<CCellGrid> restored;
  if (!settings.journal.empty() && !TakeJournal(settings, display, restored)) return false;
  m_pListening = std::make_unique<CListeningSocket>(restored ? *restored : *m_picture.grid);
  restored.reset();
  m_pListening->Hub().SetLargest(settings.largest);
  m_pListening->Hub().SetLook(CPictureLook::Of(m_picture));
  // Bound before the record is made: a port that is taken leaves no record file behind
  // to refuse the next attempt.
  if (!m_pListening->Create(settings.port, settings.address)) return Fail(Step::create, m_pListening->ErrorText());
  std::string why;
  if (!settings.record.empty()) {
    auto recorder = std::make_unique<CSessionRecorder>();
    recorder->SetFailed([this](const std::string& text) { Tell(text); });
    if (!recorder->Open(settings.record, why, display)) return Fail(Step::record, why);
    m_pRecorder = std::move(recorder);
  }
  if (m_pJournal) m_observers.Add(&m_pJournal->Recorder());
  if (m_pRecorder) m_observers.Add(m_pRecorder.get());
  // Nothing is relayed before the event loop runs again: both begin with the picture.
  m_pListening->Hub().SetObserver(&m_observers);
  if (!m_pListening->Listen(settings.backlog)) return Fail(Step::listen, m_pListening->ErrorText());
  if (settings.webPage) {
    m_pWebServer = std::make_unique<CWebServer>(m_pListening->Hub(), *m_picture.font, *m_picture.palette,
                                                m_picture.iceColours);
    if (!m_pWebServer->Listen(settings.webPort, QString::fromStdString(settings.webAddress))) {
      why = m_pWebServer->ErrorText().toStdString();
      m_pWebServer.reset();
      return Fail(Step::webPage, why);
    }
  }
  m_bStarted = true;
  return true;
}

bool CSessionServer::TakeJournal(const SessionServerSettings& settings, const SessionDisplay& display,
                                 std::unique_ptr<CCellGrid>& restored) {
  auto journal = std::make_unique<CSessionJournal>(settings.journal);
  std::string why;
  switch (journal->Open(display, [this](const std::string& text) { Tell(text); }, why)) {
    case CSessionRecordWriter::Taken::inUse:
      return Fail(Step::journal, why);
    case CSessionRecordWriter::Taken::failed:
      Tell(why);
      return true;
    case CSessionRecordWriter::Taken::ok:
      break;
  }
  std::string note;
  restored = journal->Restore(settings.journalOf, *m_picture.grid, m_nRestored, note);
  if (!note.empty()) Tell(note);
  m_pJournal = std::move(journal);
  return true;
}

std::uint64_t CSessionServer::TakePicture(CCellGrid& grid) {
  CRelayHub& hub = m_pListening->Hub();
  std::shared_ptr<const CGreeting> picture;
  std::uint64_t changes = 0;
  const bool taken = m_observers.AtOneMoment(hub, [&](CSharedPicture& copy) {
    picture = copy.Greeting();
    changes = m_observers.Applied();
    if (m_pJournal) m_pJournal->Recorder().BeginAnew(copy);
  });
  if (!taken) return hub.CopyPicture(grid);
  // The cells are copied after the lock, from the rows the greeting holds.
  picture->CopyTo(grid);
  return changes;
}

void CSessionServer::Stop() {
  if (m_pWebServer) m_pWebServer->Stop();
  if (!m_pListening) return;
  m_pListening->Stop();
  // Every change is in the record and the journal, and on the disk, before the server
  // is gone.
  m_pListening->Hub().SetObserver(nullptr);
  if (m_pRecorder) m_pRecorder->Flush();
  if (m_pJournal) m_pJournal->Recorder().Flush();
}

std::string CSessionServer::RestoredNote() const {
  if (m_nRestored == 0) return {};
  return FillIn(TranslateText("CSessionServer", "restored %1 made after the last save"),
                {CSessionJournal::Changes(m_nRestored)});
}

std::string CSessionServer::RecordError() const { return m_pRecorder ? m_pRecorder->Error() : std::string(); }

void CSessionServer::Tell(const std::string& text) {
  // From a writer's thread too: the notice is told on the server's own.
  QMetaObject::invokeMethod(
      &m_context, [this, text] {
        if (m_notice) m_notice(text);
      },
      Qt::AutoConnection);
}

bool CSessionServer::Fail(Step step, std::string why) {
  m_failedStep = step;
  m_strFailure = std::move(why);
  return false;
}

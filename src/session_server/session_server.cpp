#include "session_server/session_server.h"

#include <QString>
#include <utility>

#include "model/picture.h"
#include "web/web_server.h"

CSessionServer::CSessionServer(const CPicture& picture) : m_picture(picture), m_listening(*picture.grid) {}

CSessionServer::~CSessionServer() = default;

bool CSessionServer::Start(const SessionServerSettings& settings) {
  m_failedStep = Step::none;
  m_strFailure.clear();
  m_listening.Hub().SetLargest(settings.largest);
  // Bound before the record is made: a port that is taken leaves no record file behind
  // to refuse the next attempt.
  if (!m_listening.Create(settings.port, settings.address)) return Fail(Step::create, m_listening.ErrorText());
  std::string why;
  if (!settings.record.empty() && !m_listening.Record(settings.record, why)) return Fail(Step::record, why);
  if (!m_listening.Listen(settings.backlog)) return Fail(Step::listen, m_listening.ErrorText());
  if (!settings.webPage) return true;
  m_pWebServer = std::make_unique<CWebServer>(m_listening.Hub(), *m_picture.font, *m_picture.palette,
                                              m_picture.iceColours);
  if (!m_pWebServer->Listen(settings.webPort, QString::fromStdString(settings.webAddress))) {
    why = m_pWebServer->ErrorText().toStdString();
    m_pWebServer.reset();
    return Fail(Step::webPage, why);
  }
  return true;
}

void CSessionServer::Stop() {
  if (m_pWebServer) m_pWebServer->Stop();
  m_listening.Stop();
}

bool CSessionServer::Fail(Step step, std::string why) {
  m_failedStep = step;
  m_strFailure = std::move(why);
  return false;
}

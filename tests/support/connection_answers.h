#pragma once
// Scripted answers to the Start Server and Connect to Server dialogs, and a free port,
// for tests that share pictures over 127.0.0.1.

#include <QHostAddress>
#include <QLineEdit>
#include <QTcpServer>
#include <string>

#include "app_ids/resource_ids.h"
#include "framework/dialog.h"
#include "support/scripted_modal_service.h"

inline QLineEdit* DialogEdit(CDialog& d, int id) { return qobject_cast<QLineEdit*>(d.GetDlgItem(id)); }

// A port nobody listens on at the moment, picked by the system.
inline unsigned FreePort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
  return probe.serverPort();
}

// Answers the next server dialog with these entries and OK.
inline void AnswerServerDialog(CScriptedModalService& modal, const std::string& alias, unsigned port) {
  modal.QueueDialog([=](CDialog& d) {
    DialogEdit(d, IDC_ALIAS)->setText(QString::fromStdString(alias));
    DialogEdit(d, IDC_PORT)->setText(QString::number(port));
    d.ClickButton(IDOK);
    return d.GetResult();
  });
}

// Answers the next connect dialog with these entries and OK.
inline void AnswerClientDialog(CScriptedModalService& modal, const std::string& alias, const std::string& address,
                               unsigned port) {
  modal.QueueDialog([=](CDialog& d) {
    DialogEdit(d, IDC_ALIAS)->setText(QString::fromStdString(alias));
    DialogEdit(d, IDC_ADDRESS)->setText(QString::fromStdString(address));
    DialogEdit(d, IDC_PORT)->setText(QString::number(port));
    d.ClickButton(IDOK);
    return d.GetResult();
  });
}

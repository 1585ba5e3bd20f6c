#pragma once
// The chat of a shared picture: the lines said so far, each with its alias and time
// (notices from the server set apart), and an input line. Enter hands a line that may be
// sent to whoever sends it; one that may not, or that could not be sent, stays in the
// input with the reason under it, so nothing typed is lost.

#include <QWidget>
#include <string>

#include "core/presence.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class CChatPanel : public QWidget {
  Q_OBJECT

 public:
  explicit CChatPanel(QWidget* parent = nullptr);

  // Shows presence's chat; null shows none.
  void Show(const CPresence* presence);
  // The line as the history shows it: "[HH:MM] alias: text", a notice "[HH:MM] * text".
  static QString Format(const CPresence::ChatLine& line);

  // Checks the input and, when it may be sent, emits LineEntered.
  void Submit();
  // The input line was not sent: it stays, and reason is shown.
  void ShowRefusal(const QString& reason);
  // It went: the input is emptied.
  void Sent();

  QLineEdit* Input() const { return m_pInput; }
  QPlainTextEdit* History() const { return m_pHistory; }
  QLabel* Refusal() const { return m_pRefusal; }

 signals:
  void LineEntered(const std::string& utf8);

 protected:
  // Keys the input line leaves (Enter after it took the line, the arrows, the function
  // keys) stop here rather than reach the picture; with Ctrl or Alt they go on to the
  // main window's keys.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QPlainTextEdit* m_pHistory;
  QLineEdit* m_pInput;
  QLabel* m_pRefusal;
};

#pragma once
// Takes files dropped on the widgets it watches and hands them on to open, each in a
// window of its own: a drop never replaces the picture it lands on. Only local files are
// taken, and only as a copy or a link, so a file manager never moves (takes away) what
// is dropped. They are opened once the drop has ended, as opening may ask questions.

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QEvent;
class QMimeData;
class QWidget;

class CFileDropTarget : public QObject {
  Q_OBJECT

 public:
  using Opener = std::function<void(const std::vector<std::string>& paths)>;

  explicit CFileDropTarget(Opener open, QObject* parent = nullptr);

  // Takes drops on widget from now on.
  void Watch(QWidget* widget);

  // The local files the data names, as their paths' bytes; none for anything else.
  static std::vector<std::string> LocalFiles(const QMimeData* data);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  Opener m_open;
};

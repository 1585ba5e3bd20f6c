/*
 * Filters the events of each watched widget, so that file drops are dealt with before the widget
 * sees them. Enter, move and drop share one path: SafeAction picks an action from those the source
 * offers, and the event is accepted with it or ignored, but consumed either way. Only the drop
 * itself goes on to the opener.
 */
#include "app/file_drop_target.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

// The action a drop of files is taken as, or IgnoreAction when there is none safe.
Qt::DropAction SafeAction(const QDropEvent& e) {
  if (CFileDropTarget::LocalFiles(e.mimeData()).empty()) return Qt::IgnoreAction;
  // A source that offers only a move falls through to IgnoreAction.
  if (e.possibleActions() & Qt::CopyAction) return Qt::CopyAction;
  if (e.possibleActions() & Qt::LinkAction) return Qt::LinkAction;
  return Qt::IgnoreAction;
}

}  // namespace

CFileDropTarget::CFileDropTarget(Opener open, QObject* parent) : QObject(parent), m_open(std::move(open)) {}

void CFileDropTarget::Watch(QWidget* widget) {
  widget->setAcceptDrops(true);
  widget->installEventFilter(this);
}

std::vector<std::string> CFileDropTarget::LocalFiles(const QMimeData* data) {
  std::vector<std::string> paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile() && !url.toLocalFile().isEmpty()) paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
  }
  return paths;
}

bool CFileDropTarget::eventFilter(QObject* watched, QEvent* e) {
  switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(e);
      const Qt::DropAction action = SafeAction(*drop);
      if (action == Qt::IgnoreAction) {
        drop->ignore();
        return true;
      }
      // Replaces the proposed action, which may be a move; acceptProposedAction() would bring that
      // one back.
      drop->setDropAction(action);
      drop->accept();
      if (e->type() == QEvent::Drop) {
        // The paths are copied out now, as the mime data belongs to the drag and may be gone when
        // the timer fires.
        QTimer::singleShot(0, this, [this, paths = LocalFiles(drop->mimeData())] { m_open(paths); });
      }
      return true;
    }
    default:
      return QObject::eventFilter(watched, e);
  }
}

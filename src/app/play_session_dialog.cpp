/*
 * Plays a recorded session in a dialog. The timer and the slider both move the position through
 * SetPosition, which limits it to the recording, brings the player to that time and calls Show to
 * refresh the time, slider and picture. While playing, progress is measured with m_clock and not
 * by counting ticks. CreateControls makes the widgets, and the methods that use them later test
 * for them first.
 */
#include "app/play_session_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "app/cell_picture_pane.h"
#include "app_ids/resource_ids.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "session_record/session_player.h"
#include "session_record/session_record_reader.h"

namespace {

QString Clock(std::uint64_t ms) {
  // Parts of a second are cut off, not rounded: 1999 ms counts as 1 second.
  const std::uint64_t seconds = ms / 1000;
  QString text = QString::number(seconds / 60) + ":" + QString::number(seconds % 60).rightJustified(2, '0');
  return seconds >= 3600 ? QString::number(seconds / 3600) + ":" + text.rightJustified(5, '0') : text;
}

}  // namespace

// m_moments is filled from m_pPlayer, and members are initialised in the order of their
// declaration, so the player has to stay declared before it.
CPlaySessionDialog::CPlaySessionDialog(const CSessionRecordReader& reader, std::string name, QWidget* parent)
    : CDialog(IDD_PLAY_SESSION, parent),
      m_strName(std::move(name)),
      m_pPlayer(std::make_unique<CSessionPlayer>(reader)),
      m_moments(m_pPlayer->Moments()) {
  m_pPlayer->At(0);
  // This picture's single cell is not what is shown. It carries the display settings below, while
  // the cells come from the player's grid.
  m_pPicture = std::make_unique<CPicture>(TheScreenMode(), 1, 1);
  // Drawn as the served picture was shown: bit 7 blinking or bright, its cells' shape.
  m_pPicture->iceColours = reader.Display().iceColours;
  m_pPicture->ninePixelColumns = reader.Display().ninePixelColumns;
  m_pPicture->legacyAspect = reader.Display().legacyAspect;
}

CPlaySessionDialog::~CPlaySessionDialog() = default;

std::uint64_t CPlaySessionDialog::Duration() const { return m_pPlayer->Duration(); }

const CCellGrid& CPlaySessionDialog::Grid() const { return m_pPlayer->Grid(); }

QString CPlaySessionDialog::TimeText() const { return Clock(m_nPosition) + " / " + Clock(Duration()); }

void CPlaySessionDialog::CreateControls() {
  SetTemplate(tr("Play Session - %1").arg(QString::fromStdString(m_strName)), 360, 300);
  m_pPicturePane = new CCellPicturePane(this);
  m_pPicturePane->setGeometry(MapDialogRect(7, 7, 346, 248));
  AddControl(IDC_SESSION_PICTURE, m_pPicturePane);

  QPushButton* play = AddButton(IDC_SESSION_PLAY, tr("&Play"), 7, 261, 40, 14);
  connect(play, &QPushButton::clicked, this, [this] { OnPlayPause(); });
  m_pSlider = new QSlider(Qt::Horizontal, this);
  m_pSlider->setGeometry(MapDialogRect(52, 261, 226, 14));
  // A slider counts in int, so its range ends at INT32_MAX ms, a little under 25 days, even if the
  // recording is longer.
  m_pSlider->setRange(0, static_cast<int>(std::min<std::uint64_t>(Duration(), INT32_MAX)));
  m_pSlider->setPageStep(10000);
  m_pSlider->setSingleStep(1000);
  connect(m_pSlider, &QSlider::valueChanged, this, [this](int value) { SetPosition(static_cast<std::uint64_t>(value)); });
  AddControl(IDC_SESSION_SLIDER, m_pSlider);
  m_pTime = AddStatic(QString(), 283, 264, 70, 8);
  AddControl(IDC_SESSION_TIME, m_pTime);
  AddButton(IDOK, tr("Close"), 303, 280, 50, 14, true);

  m_pTimer = new QTimer(this);
  m_pTimer->setInterval(kTickMs);
  connect(m_pTimer, &QTimer::timeout, this, [this] { OnTick(); });
  Show();
}

void CPlaySessionDialog::SetPosition(std::uint64_t ms) {
  m_nPosition = std::min(ms, Duration());
  m_pPlayer->At(m_nPosition);
  Show();
}

void CPlaySessionDialog::Play() {
  if (m_nPosition >= Duration()) SetPosition(0);  // from the start again, as a player does
  m_bPlaying = true;
  // Starting the clock afresh keeps the time spent paused out of the first tick.
  m_clock.start();
  if (m_pTimer) m_pTimer->start();
  if (auto* button = qobject_cast<QPushButton*>(GetDlgItem(IDC_SESSION_PLAY))) button->setText(tr("&Pause"));
}

void CPlaySessionDialog::Pause() {
  m_bPlaying = false;
  if (m_pTimer) m_pTimer->stop();
  if (auto* button = qobject_cast<QPushButton*>(GetDlgItem(IDC_SESSION_PLAY))) button->setText(tr("&Play"));
}

void CPlaySessionDialog::OnPlayPause() {
  if (m_bPlaying) Pause();
  else Play();
}

// restart() returns the time since the last tick and begins the next measurement in one step, so a
// late tick moves the position further and playback does not fall behind.
void CPlaySessionDialog::OnTick() { Advance(static_cast<std::uint64_t>(m_clock.restart())); }

void CPlaySessionDialog::Advance(std::uint64_t elapsedMs) {
  if (!m_bPlaying) return;
  std::uint64_t next = m_nPosition + elapsedMs;
  // Over a long stretch without change: to a second before the next change.
  const auto after = std::upper_bound(m_moments.begin(), m_moments.end(), m_nPosition);
  // upper_bound needs m_moments in ascending order. With kLongestPauseMs at 1000, position 2000,
  // the next change at 10000 and 50 ms elapsed, next goes from 2050 to 9000; from there the last
  // second plays at normal speed. The first comparison also ensures that the unsigned subtraction
  // cannot wrap below zero.
  if (after != m_moments.end() && *after > m_nPosition + kLongestPauseMs && next < *after - kLongestPauseMs)
    next = std::max(next, *after - kLongestPauseMs);
  SetPosition(next);
  // SetPosition has limited the position to the duration, so running past the end arrives exactly
  // there and stops.
  if (m_nPosition >= Duration()) Pause();
}

void CPlaySessionDialog::Show() {
  if (m_pTime) m_pTime->setText(TimeText());
  if (m_pSlider) {
    // Unblocked, setValue would call SetPosition again through valueChanged, and a position beyond
    // the slider's range would be pulled back to the slider's maximum.
    const QSignalBlocker quiet(m_pSlider);
    m_pSlider->setValue(static_cast<int>(std::min<std::uint64_t>(m_nPosition, INT32_MAX)));
  }
  if (m_pPicturePane) m_pPicturePane->Show(Grid(), *m_pPicture);
}

#pragma once
// File > Play Session...: a session record played in a window of its own, the picture
// as it stood at the slider's time, with play/pause. Playing goes at the session's own
// pace, but a pause of more than a second without change is cut to one.

#include <QElapsedTimer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/dialog.h"

class CCellGrid;
class CCellPicturePane;
class CPicture;
class CSessionPlayer;
class CSessionRecordReader;
class QLabel;
class QSlider;
class QTimer;

class CPlaySessionDialog : public CDialog {
  Q_OBJECT

 public:
  static constexpr std::uint64_t kLongestPauseMs = 1000;
  static constexpr int kTickMs = 40;

  // reader: a record read without error; it outlives the dialog. name: its file's name.
  CPlaySessionDialog(const CSessionRecordReader& reader, std::string name, QWidget* parent = nullptr);
  ~CPlaySessionDialog() override;

  std::uint64_t Position() const { return m_nPosition; }
  std::uint64_t Duration() const;
  // The picture shown, at the position.
  const CCellGrid& Grid() const;
  // "0:07 / 1:32"
  QString TimeText() const;

  void SetPosition(std::uint64_t ms);
  void Play();
  void Pause();
  bool IsPlaying() const { return m_bPlaying; }
  // What a tick of elapsedMs does while playing: on by that much, over long pauses, and
  // paused at the end.
  void Advance(std::uint64_t elapsedMs);

 protected:
  void CreateControls() override;

 private:
  void Show();
  void OnPlayPause();
  void OnTick();

  std::string m_strName;
  std::unique_ptr<CSessionPlayer> m_pPlayer;
  std::unique_ptr<CPicture> m_pPicture;  // the font and palette the cells are drawn in
  std::vector<std::uint64_t> m_moments;
  std::uint64_t m_nPosition = 0;
  bool m_bPlaying = false;
  QElapsedTimer m_clock;
  QTimer* m_pTimer = nullptr;
  CCellPicturePane* m_pPicturePane = nullptr;
  QSlider* m_pSlider = nullptr;
  QLabel* m_pTime = nullptr;
};

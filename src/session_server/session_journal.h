#pragma once
// The journal of a served picture file: a session record of every change the server
// applies (the very format of --record), kept so that a server that was killed or
// crashed starts again where it was. It begins with the picture the server starts with
// and begins anew whenever the picture is saved; every change reaches it at once, the
// disk within a second. It is locked while its server lives, so that two servers never
// share one, and removed when its session ends well.
//
// At the next start a journal holding changes the file lacks gives the picture it ends
// on: when the file is the one the journal began from (its picture is the journal's
// first), when the journal was written after the file, or when the file is not there.
// A file changed after the journal wins, with a note.

#include <cstdint>
#include <memory>
#include <string>

#include "server/session_recorder.h"

class CCellGrid;

class CSessionJournal {
 public:
  // .NAME.quorvel-journal in the folder of file.
  static std::string BesideFile(const std::string& file);
  // In the user's state folder ($XDG_STATE_HOME/Quorvel/journal/, by default
  // ~/.local/state/Quorvel/journal/): NAME-HASH.quorvel-journal, the hash of file's
  // whole path telling apart files of one name. Empty when there is no home folder.
  static std::string InStateFolder(const std::string& file);

  // "1 change", "2 changes".
  static std::string Changes(std::uint64_t n);

  explicit CSessionJournal(std::string path) : m_strPath(std::move(path)) {}

  const std::string& Path() const { return m_strPath; }
  // Takes the journal (its folder made when missing) for this server alone; see
  // CSessionRecordWriter::OpenJournal. failed tells of writes that fail later on.
  CSessionRecordWriter::Taken Open(const SessionDisplay& display, CSessionRecordWriter::Failed failed,
                                   std::string& error);

  // After Open: the picture the journal ends on, when it holds changes missing from
  // file, whose cells as read are picture (file empty: none may be applied); null
  // otherwise. changes: how many (at least 1 then). note: why a journal that holds
  // changes was not applied, or could not be read; empty otherwise.
  std::unique_ptr<CCellGrid> Restore(const std::string& file, const CCellGrid& picture, std::uint64_t& changes,
                                     std::string& note) const;

  // What the relay hub's changes go to.
  CSessionRecorder& Recorder() { return m_recorder; }

 private:
  std::string m_strPath;
  CSessionRecorder m_recorder;
};

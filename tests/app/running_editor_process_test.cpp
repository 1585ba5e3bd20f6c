// One running editor, as a user meets it: the program started twice, offscreen, with a
// runtime folder of the test's own. The second start hands its files to the first and
// ends; the first says (QUORVEL_TRACE_INSTANCE) what it opened. Every wait is bounded.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <vector>

namespace {

// Runs real editor processes that find each other because Launch gives them all the same folders
// under dir. What a process writes to standard error is the tests' only view inside it, and is
// gathered per process in said.
class RunningEditorProcessTest : public ::testing::Test {
 protected:
  RunningEditorProcessTest() {
    for (const char* sub : {"run", "config", "state", "files"}) EXPECT_TRUE(QDir(dir.path()).mkpath(sub));
    // Owner-only access, as is expected of a runtime folder.
    QFile::setPermissions(Path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  ~RunningEditorProcessTest() override {
    // Runs before the members are destroyed, so no editor is still using dir when it is removed.
    for (auto& p : processes) Stop(*p);
  }

  QString Path(const QString& name) const { return dir.filePath(name); }

  // An ANSI picture: it opens without a question.
  QString MakePicture(const QString& name) const {
    QFile file(Path("files/" + name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x1b[1;33mHello\x1b[0m\r\n");
    return file.fileName();
  }

  QProcess& Launch(const QStringList& args) {
    // Held by pointer, so that a later Launch can grow the vector without moving earlier
    // processes. The references returned here and the keys of said depend on that.
    processes.push_back(std::make_unique<QProcess>());
    QProcess& p = *processes.back();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", Path("run"));
    env.insert("XDG_CONFIG_HOME", Path("config"));
    env.insert("XDG_STATE_HOME", Path("state"));
    env.insert("QUORVEL_TRACE_INSTANCE", "1");
    p.setProcessEnvironment(env);
    // Lets a bare "a.ans" among the arguments name the file that MakePicture made.
    p.setWorkingDirectory(Path("files"));
    p.start(QCoreApplication::applicationDirPath() + "/quorvel", args);
    // EXPECT, since ASSERT returns without a value and cannot be used in a function that returns a
    // reference.
    EXPECT_TRUE(p.waitForStarted(10000));
    return p;
  }

  // Reads p's standard error until it holds text; all of it so far either way.
  QByteArray WaitForError(QProcess& p, const QByteArray& text, int ms = 20000) {
    // Reading drains the process's buffer, so the text is kept here between calls: a later wait
    // still finds what an earlier one read.
    QByteArray& err = said[&p];
    const QDeadlineTimer deadline(ms);
    while (!err.contains(text) && !deadline.hasExpired() && p.state() != QProcess::NotRunning) {
      // Short waits, so that the deadline and the end of the process are noticed within about 50
      // ms even if nothing is written.
      p.waitForReadyRead(50);
      err += p.readAllStandardError();
    }
    // Picks up what came between the last read and the loop's end, such as a process's final
    // words.
    err += p.readAllStandardError();
    return err;
  }

  static void Stop(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    // Asks first and kills only after 10 s, so one stuck process holds up the teardown for 15 s at
    // most.
    p.terminate();
    if (!p.waitForFinished(10000)) {
      p.kill();
      p.waitForFinished(5000);
    }
  }

  QTemporaryDir dir;
  std::vector<std::unique_ptr<QProcess>> processes;
  std::map<QProcess*, QByteArray> said;
};

TEST_F(RunningEditorProcessTest, ASecondStartHandsItsFilesToTheFirstAndEnds) {
  const QString a = MakePicture("a.ans");
  const QString b = MakePicture("b b.ans");
  QProcess& first = Launch({});
  // The second start must wait for this: launched earlier, it could find nobody listening and
  // become the running editor itself.
  const QByteArray listening = WaitForError(first, "listening at ");
  ASSERT_TRUE(listening.contains("listening at " + QFile::encodeName(Path("run/quorvel/")))) << listening.data();
  struct stat folder {};
  ASSERT_EQ(::stat(QFile::encodeName(Path("run/quorvel")).constData(), &folder), 0);
  // The mask drops the file type bits and leaves the permissions: the editor's own folder is open
  // to its owner only.
  EXPECT_EQ(folder.st_mode & 0777, 0700u);

  // One relative to where it starts, one absolute.
  QProcess& second = Launch({"a.ans", b});
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  const QByteArray secondSaid = second.readAllStandardError();
  EXPECT_TRUE(secondSaid.contains("handed 2 files to the running editor")) << secondSaid.data();
  EXPECT_FALSE(secondSaid.contains("listening")) << secondSaid.data();

  // Waits for b, the last file handed over; the check for a then relies on the files being opened
  // in the order given.
  const QByteArray firstSaid = WaitForError(first, "opened " + QFile::encodeName(b));
  // The line end makes sure that the whole path was matched, not just the start of a longer one.
  EXPECT_TRUE(firstSaid.contains("opened " + QFile::encodeName(a) + "\n")) << firstSaid.data();
  EXPECT_TRUE(firstSaid.contains("opened " + QFile::encodeName(b) + "\n")) << firstSaid.data();
  EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(RunningEditorProcessTest, AStartAfterAnEditorWasKilledTakesItsSocketOver) {
  const QString a = MakePicture("a.ans");
  QProcess& killed = Launch({});
  // Killed only once it listens, so that there is a socket to leave behind.
  ASSERT_TRUE(WaitForError(killed, "listening at ").contains("listening at "));
  killed.kill();  // no chance to remove its socket
  ASSERT_TRUE(killed.waitForFinished(10000));

  QProcess& first = Launch({});
  // It must listen itself, not take the socket left behind for a running editor, hand over and
  // end.
  ASSERT_TRUE(WaitForError(first, "listening at ").contains("listening at ")) << said[&first].data();
  QProcess& second = Launch({a});
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(WaitForError(first, "opened " + QFile::encodeName(a)).contains("opened " + QFile::encodeName(a)))
      << said[&first].data();
}

}  // namespace

#pragma once
// Fakes of the platform interfaces, shared by all unit tests. They record what the logic asked for and
// answer from plain data the test sets up.
#include "platform/AlarmNotifier.h"
#include "platform/SessionControl.h"
#include "platform/Launcher.h"
#include "platform/Sound.h"
#include "platform/SystemInfo.h"
#include "platform/WindowSystem.h"
#include "platform/DesktopWallpaper.h"

#include <QMap>
#include <QStringList>
#include <QVector>

namespace horalume {

// Windows as plain data. Titles are kept the way the real window system keeps them: the first write keeps
// the window's own title, and a give-back restores it only while the window still shows our last write.
class FakeWindowSystem final : public WindowSystem {
public:
    struct Window {
        QString className;
        QString title;
        bool neverStampedKind = false;
        bool titleTooLong = false;
    };
    QMap<WindowId, Window> windows; // a window missing here has vanished
    WindowId active = 0;
    WindowId underPointer = 0;
    QPoint cursor;
    bool connected = true;
    bool reportsChanges = false;     // like a window manager that names the active window
    QStringList log;                 // "set <id> <title>", "back <id>"
    int reads = 0;                   // calls of activeWindow() and facts()
    QVector<WindowId> activated;
    WindowChangeHandler* handler = nullptr;

    // What the window manager and the applications do; reported to the handler as a real one would: a
    // new active window at once, a retitled or closed window when the engine asks at its next tick.
    void moveFocus(WindowId w);
    void retitle(WindowId w, const QString& title, bool tooLong = false);
    void close(WindowId w);

    WindowId activeWindow() override;
    QString className(WindowId w) override { return windows.value(w).className; }
    bool isNeverStampedKind(WindowId w) override { return windows.value(w).neverStampedKind; }
    QString title(WindowId w) override { return windows.value(w).title; }
    WindowFacts facts(WindowId w) override;
    void setTitle(WindowId w, const QString& t) override;
    void giveTitleBack(WindowId w) override;
    void setChangeHandler(WindowChangeHandler* h) override { handler = h; }
    bool reportsActiveWindowChanges() const override { return reportsChanges && handler; }
    void reportWindowChanges() override;
    void stopFollowing() override { followed_ = 0; }
    WindowId windowUnderPointer() override { return underPointer; }
    QPoint cursorPosition() override { return cursor; }
    void setCursorPosition(const QPoint& p) override { cursor = p; }
    void activate(WindowId w) override { activated.append(w); }
    bool isConnected() const override { return connected; }

private:
    struct Kept {
        QString own;         // the application's own title
        QString lastWritten; // our last write
    };
    QMap<WindowId, Kept> kept_;
    WindowId followed_ = 0;
    QVector<WindowId> retitled_; // reported at the next reportWindowChanges()
    QVector<WindowId> closed_;
};

// Sounds that play until stopped or until the test ends them (finish()). A file counts as a sound by its
// first bytes, as a decoder would judge it: a RIFF (WAV), FLAC or Ogg header.
class FakeSound final : public Sound {
public:
    int devices = 1;
    QStringList played; // every path handed to play, in order
    int beeps = 0;
    QVector<SoundId> stopped; // every sound stopped while it played, in order
    int deviceCount() override { return devices; }
    bool isSoundFile(const QString& path) override;
    SoundId play(const QString& path) override
    {
        played.append(path);
        playing_.append(++lastId_);
        return lastId_;
    }
    void stop(SoundId id) override
    {
        if (playing_.removeAll(id) > 0)
            stopped.append(id);
    }
    bool isPlaying(SoundId id) override { return playing_.contains(id); }
    SoundId beep() override
    {
        ++beeps;
        return ++lastId_;
    }
    QStringList fileExtensions() override { return {QStringLiteral("wav"), QStringLiteral("flac")}; }
    // The sound plays to its end.
    void finish(SoundId id) { playing_.removeAll(id); }
    SoundId lastId() const { return lastId_; }

private:
    QVector<SoundId> playing_;
    SoundId lastId_ = 0;
};

class FakeLauncher final : public Launcher {
public:
    struct Started {
        QString path;
        QStringList arguments;
        QString workingDirectory;
    };
    QStringList addresses;
    QStringList documents;
    QVector<Started> programs;
    bool succeeds = true; // false: the desktop refuses every request (no handler, a program that cannot start)
    bool openAddress(const QString& a) override { addresses.append(a); return succeeds; }
    bool openDocument(const QString& p) override { documents.append(p); return succeeds; }
    // The desktop's later verdict on a page opened for reading: a test calls it to say no program showed it.
    std::function<void()> pageFailed;
    bool openAddressWatched(const QString& a, std::function<void()> failed) override
    {
        pageFailed = std::move(failed);
        return openAddress(a);
    }
    bool openDocumentWatched(const QString& p, std::function<void()> failed) override
    {
        pageFailed = std::move(failed);
        return openDocument(p);
    }
    bool startProgram(const QString& p, const QStringList& args, const QString& dir) override
    {
        programs.append({p, args, dir});
        return succeeds;
    }
};

// A session manager that answers when the test says so: every command waits in `pending` until answer().
class FakeSessionControl final : public SessionControl {
public:
    bool available = true;
    QStringList calls; // "logOff", "reboot", "powerOff"
    QVector<ExitAnswerHandler> pending;
    bool exitCommandsAvailable() override { return available; }
    void logOff(ExitAnswerHandler done) override { ask(QStringLiteral("logOff"), std::move(done)); }
    void reboot(ExitAnswerHandler done) override { ask(QStringLiteral("reboot"), std::move(done)); }
    void powerOff(ExitAnswerHandler done) override { ask(QStringLiteral("powerOff"), std::move(done)); }
    // Gives the oldest waiting command its answer; false when none waits.
    bool answer(bool accepted, const QString& reason = QString());

private:
    void ask(const QString& call, ExitAnswerHandler done)
    {
        calls.append(call);
        pending.append(std::move(done));
    }
};

// A clock that only moves when told to. Setting `local` is setting the wall clock (a clock change);
// advance() is time passing, and sleep() passes time too, so blocking pauses are visible to the test.
// The monotonic clock moves only with time passing. UTC is `local` less utcOffsetSeconds, or, when `local`
// is in a time zone (Qt::TimeZone), its own instant, so that a test can pass a change of that zone's offset.
class FakeSystemInfo final : public SystemInfo {
public:
    QDateTime local = QDateTime(QDate(2024, 1, 1), QTime(12, 0));
    qint64 monotonic = 0;
    int utcOffsetSeconds = 0;
    QString folder;
    QVector<int> sleeps;
    QDateTime currentLocalDateTime() override { return local; }
    QDateTime currentUtcDateTime() override;
    void sleep(int ms) override;
    qint64 monotonicMilliseconds() override { return monotonic; }
    QString programFolder() override { return folder; }
    void advance(qint64 ms)
    {
        local = local.addMSecs(ms);
        monotonic += ms;
    }
};

// A notification service that shows every notice at once and hands out handles 1, 2, 3, ...; the test
// plays the user's choices in it.
class FakeAlarmNotifier final : public AlarmNotifier {
public:
    QVector<AlarmNotice> announced; // handle n is announced[n - 1]
    QVector<quint64> withdrawn;     // in order, as asked
    quint64 announce(const AlarmNotice& notice) override
    {
        announced.append(notice);
        return quint64(announced.size());
    }
    void withdraw(quint64 handle) override { withdrawn.append(handle); }
    void chooseOk(quint64 handle) { emit okChosen(handle); }
    void chooseSnooze(quint64 handle) { emit snoozeChosen(handle); }
};

// A wallpaper laid out by the test over the whole root window, or none (then error is the answer). Cut to
// the area asked for like the real one; every area asked for is recorded.
class FakeWallpaper final : public DesktopWallpaper {
public:
    QImage root;
    WallpaperError error = WallpaperError::NoRootPixmap;
    QVector<QRect> asked;
    WallpaperResult pieceUnder(const QRect& area) override;
    // As a wallpaper setter publishing a new one.
    void publish() { emit changed(); }
};

} // namespace horalume

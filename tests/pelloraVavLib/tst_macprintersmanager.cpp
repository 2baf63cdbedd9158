#include "EventRecorder.h"
#include "HexEncrypt.h"
#include "MacPrintersManager.h"
#include "OSInterface.h"
#include "TsHttpFactory.h"
#include "TsHttpInterface.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using UtilsLib::HexEncrypt;

namespace {
// What a script ends with: its status and its output.
using ScriptResults = QHash<QString, QPair<int, QByteArray>>;

// Records every command; lpstat and the scripts answer what the test says.
class FakeShell : public OSInterface
{
public:
    explicit FakeShell(QStringList *log, QString *lpstatAnswer, ScriptResults *scripts)
        : m_log(log)
        , m_lpstatAnswer(lpstatAnswer)
        , m_scripts(scripts)
    { }
    int system(const char *command, QByteArray *output) override
    {
        const QString text = QString::fromUtf8(command);
        m_log->append(QStringLiteral("sh: ") + text);
        const QString script = text.section(QLatin1Char(';'), -1);
        if (output)
            *output = m_scripts->value(script).second;
        return m_scripts->value(script).first;
    }
    int run(const QString &program, const QStringList &arguments, QString *out) override
    {
        m_log->append(QStringLiteral("run: ") + (QStringList {program} + arguments).join(' '));
        if (out)
            *out = program == QLatin1String("lpstat") ? *m_lpstatAnswer : QString();
        return 0;
    }

private:
    QStringList *m_log;
    QString *m_lpstatAnswer;
    ScriptResults *m_scripts;
};

// Answers the i-th request with the i-th entry; a null entry fails.
struct Answers
{
    QList<QByteArray> bodies;
    QStringList urls;
    int timeout = 0;
};

class FakeHttp : public TsHttpInterface
{
public:
    explicit FakeHttp(Answers *answers)
        : m_answers(answers)
    { }
    bool get(const QString &url, QIODevice *device) override
    {
        m_answers->urls.append(url);
        const QByteArray body
            = m_answers->bodies.isEmpty() ? QByteArray() : m_answers->bodies.takeFirst();
        if (body.isNull())
            return false;
        device->write(body);
        return true;
    }
    bool post(const QString &, int, const QString &, const QByteArray &, const QString &) override
    {
        return false;
    }
    bool deleteFile(const QString &, int, const QString &, const QString &) override
    {
        return false;
    }
    bool setTimeout(int milliseconds) override
    {
        m_answers->timeout = milliseconds;
        return true;
    }

private:
    Answers *m_answers;
};

class FakeFactory : public TsHttpFactory
{
public:
    explicit FakeFactory(Answers *answers)
        : m_answers(answers)
    { }
    std::unique_ptr<TsHttpInterface> createHttpInstance() override
    {
        return std::make_unique<FakeHttp>(m_answers);
    }

private:
    Answers *m_answers;
};

QByteArray scripts(const QString &install, const QString &remove, const QByteArray &eol = "\n")
{
    return HexEncrypt::encryptData(install).toUtf8() + eol
        + HexEncrypt::encryptData(remove).toUtf8() + eol;
}

void writeTool(const QString &path, const QByteArray &body)
{
    QFile tool(path);
    QVERIFY(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\n" + body);
    tool.close();
    tool.setPermissions(tool.permissions() | QFile::ExeOwner);
}

// Gone, or a zombie that only waits for its new parent to reap it.
bool processGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) == "Z";
}
} // namespace

class TestMacPrintersManager : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_log.clear();
        m_scriptResults.clear();
        m_lpstat = QStringLiteral("system default destination: Lab_Laser\n");
        m_manager = makeManager();
    }

    void installAndUninstall_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("answer");
        QTest::addRow("LF") << scripts("install-it", "remove-it");
        QTest::addRow("CR LF") << scripts("install-it", "remove-it", "\r\n");
        QTest::addRow("empty lines around")
            << "\n\n" + scripts("install-it", "remove-it", "\n\n\n") + "ignored-third-line\n";
        // clang-format on
    }

    void installAndUninstall()
    {
        QFETCH(QByteArray, answer);
        Answers answers;
        answers.bodies = {answer};
        FakeFactory factory(&answers);
        QVERIFY(m_manager->installPrinters(QStringLiteral("10.1.2.3"), &factory));
        QCOMPARE(answers.urls, QStringList {"http://10.1.2.3:30044/printers/"});
        QCOMPARE(answers.timeout, 5000);
        const QString cd = MacPrintersManager::changeToFolderCommand(m_dir->path());
        // Removal before installation, the old default noted in between.
        QCOMPARE(
            m_log, (QStringList {"sh: remove-it", "run: lpstat -d", "sh: " + cd + "install-it"}));
        QCOMPARE(m_manager->previousDefaultPrinter(), QStringLiteral("Lab_Laser"));
        QCOMPARE(m_manager->parseDefaultPrinterFromFile(
                     m_dir->filePath(MacPrintersManager::DEFAULT_PRINTER_FILE)),
            QStringLiteral("system default destination: Lab_Laser"));

        m_log.clear();
        m_manager->uninstallPrinters();
        QCOMPARE(m_log, (QStringList {"sh: remove-it", "run: lpoptions -d Lab_Laser"}));
    }

    void defaultPrinterReadings_data()
    {
        // clang-format off
        QTest::addColumn<QString>("lpstat");
        QTest::addColumn<QString>("previous");
        QTest::addRow("named") << "system default destination: HP_4\n" << "HP_4";
        QTest::addRow("none") << "no system default destination\n" << "";
        QTest::addRow("nothing at all") << "" << "";
        QTest::addRow("colon in name") << "system default destination: a:b\n" << "";
        QTest::addRow("shell characters stay data")
            << "system default destination: x;touch y\n" << "x;touch y";
        // clang-format on
    }

    void defaultPrinterReadings()
    {
        QFETCH(QString, lpstat);
        m_lpstat = lpstat;
        Answers answers;
        answers.bodies = {scripts("i", "r")};
        FakeFactory factory(&answers);
        QVERIFY(m_manager->installPrinters(QStringLiteral("h"), &factory));
        QTEST(m_manager->previousDefaultPrinter(), "previous");

        m_log.clear();
        m_manager->uninstallPrinters();
        QFETCH(QString, previous);
        QStringList expected {"sh: r"};
        if (!previous.isEmpty())
            expected << "run: lpoptions -d " + previous;
        QCOMPARE(m_log, expected);
    }

    // The application folder of a kiosk is often not the user's to write.
    void defaultPrinterWithoutItsRecord()
    {
        QVERIFY(QDir(m_dir->path()).mkdir(MacPrintersManager::DEFAULT_PRINTER_FILE));
        Answers answers;
        answers.bodies = {scripts("i", "r")};
        FakeFactory factory(&answers);
        QVERIFY(m_manager->installPrinters(QStringLiteral("h"), &factory));
        QCOMPARE(m_manager->previousDefaultPrinter(), QStringLiteral("Lab_Laser"));
    }

    // A killed run never restores; the next run that installs restores for it,
    // and a run that installed nothing leaves that to a later one.
    void killedRunsDefaultIsRestoredByTheNextInstall()
    {
        Answers answers;
        answers.bodies = {scripts("i", "r"), scripts("i", "r"), scripts("i", "r")};
        FakeFactory factory(&answers);
        QVERIFY(m_manager->installPrinters(QStringLiteral("h"), &factory));
        m_manager.reset(); // killed: nothing undone
        m_lpstat = QStringLiteral("system default destination: Pellora_Lab\n");

        makeManager()->uninstallPrinters(); // quit before the Print Service answered

        m_log.clear();
        auto next = makeManager();
        QVERIFY(next->installPrinters(QStringLiteral("h"), &factory));
        QCOMPARE(next->previousDefaultPrinter(), QStringLiteral("Lab_Laser"));
        QVERIFY(!m_log.contains(QStringLiteral("run: lpstat -d")));
        // The killed run's answer stays in defaultPrinter.txt.
        QCOMPARE(next->parseDefaultPrinterFromFile(
                     m_dir->filePath(MacPrintersManager::DEFAULT_PRINTER_FILE)),
            QStringLiteral("system default destination: Lab_Laser"));
        next->uninstallPrinters();
        QCOMPARE(m_log.constLast(), QStringLiteral("run: lpoptions -d Lab_Laser"));

        // Restored once: the run after that asks CUPS again.
        m_log.clear();
        next = makeManager();
        QVERIFY(next->installPrinters(QStringLiteral("h"), &factory));
        QVERIFY(m_log.contains(QStringLiteral("run: lpstat -d")));
        QCOMPARE(next->previousDefaultPrinter(), QStringLiteral("Pellora_Lab"));
    }

    void retriesUntilAnswered()
    {
        Answers answers;
        // Down, then an answer with one script only, then the real thing.
        answers.bodies
            = {QByteArray(), HexEncrypt::encryptData("i").toUtf8() + "\n", scripts("i", "r")};
        FakeFactory factory(&answers);
        EventRecorder events;
        m_manager->addObserver(&events);
        QVERIFY(m_manager->installPrinters(QStringLiteral("h"), &factory));
        QCOMPARE(answers.urls.size(), 3);
        QCOMPARE(m_manager->removalScript(), QStringLiteral("r"));
        // Each failed fetch is a warning: the system log's line for it.
        QCOMPARE(events.details(QStringLiteral("Warning")),
            QStringList(2,
                QStringLiteral("Attempt failed to communicate with Print Service at "
                               "http://h:30044/printers/")));
    }

    void givesUpAfterTimeout()
    {
        m_manager->setInstallPrintersTimeoutSecs(1);
        m_manager->setRetryWaitTimeMillis(50);
        Answers answers; // every request fails
        FakeFactory factory(&answers);
        EventRecorder events;
        m_manager->addObserver(&events);
        QVERIFY(!m_manager->installPrinters(QStringLiteral("h"), &factory));
        QVERIFY(answers.urls.size() >= 2);
        QCOMPARE(events.details(QStringLiteral("Warning")).size(), answers.urls.size());
        QCOMPARE(events.details(QStringLiteral("Error")),
            QStringList {
                QStringLiteral("Timeout occurred when communicating with Print Service to "
                               "get printer configurations.  Failed to install printers.")});
        QVERIFY(m_log.isEmpty()); // nothing was run
    }

    // A failed script is traced with its output; the rest of the set-up goes on.
    void failedScriptsAreTraced_data()
    {
        // clang-format off
        QTest::addColumn<int>("installStatus");
        QTest::addColumn<QByteArray>("installOutput");
        QTest::addColumn<int>("removeStatus");
        QTest::addColumn<QByteArray>("removeOutput");
        QTest::addColumn<QStringList>("warnings");
        QTest::addRow("both end well") << 0 << QByteArray("installed\n") << 0 << QByteArray()
            << QStringList();
        QTest::addRow("refused by CUPS, status 0 from a later command")
            << 0 << QByteArray("lpadmin: Forbidden\n") << 0 << QByteArray()
            << QStringList {"loadPrintersFromShell: Printer script failed with status 0: lpadmin: Forbidden"};
        QTest::addRow("removal fails, before installing and at quit")
            << 0 << QByteArray() << 1 << QByteArray("lpadmin: Forbidden\nlpadmin: Forbidden\n")
            << QStringList {"loadPrintersFromShell: Printer script failed with status 1: lpadmin: Forbidden lpadmin: Forbidden",
                            "deletePrintersFromShell: Printer script failed with status 1: lpadmin: Forbidden lpadmin: Forbidden"};
        QTest::addRow("status alone, output with control characters")
            << 127 << QByteArray("sh: 1: \x1b[1mlpadmin:\tnot found\r\n") << 0 << QByteArray()
            << QStringList {"loadPrintersFromShell: Printer script failed with status 127: sh: 1: ?[1mlpadmin: not found"};
        QTest::addRow("a password in a device address stays out")
            << 1 << QByteArray("lpadmin: Bad device-uri \"smb://jo:s3cret@srv/q\"") << 0 << QByteArray()
            << QStringList {"loadPrintersFromShell: Printer script failed with status 1: lpadmin: Bad device-uri \"smb://***@srv/q\""};
        QTest::addRow("killed") << -1 << QByteArray() << 0 << QByteArray()
            << QStringList {"loadPrintersFromShell: Printer script failed with status -1"};
        // clang-format on
    }

    void failedScriptsAreTraced()
    {
        QFETCH(int, installStatus);
        QFETCH(QByteArray, installOutput);
        QFETCH(int, removeStatus);
        QFETCH(QByteArray, removeOutput);
        m_scriptResults.insert(QStringLiteral("install-it"), {installStatus, installOutput});
        m_scriptResults.insert(QStringLiteral("remove-it"), {removeStatus, removeOutput});
        EventRecorder recorder;
        m_manager->addObserver(&recorder);
        Answers answers;
        answers.bodies = {scripts("install-it", "remove-it")};
        FakeFactory factory(&answers);
        QVERIFY(m_manager->installPrinters(QStringLiteral("h"), &factory));
        m_manager->uninstallPrinters();

        QStringList warnings;
        for (const UtilsLib::ObservableEvent &event : recorder.events) {
            if (event.category() == QLatin1String("Warning") && event.severityCode() == 2
                && event.senderId() == QLatin1String("MacPrintersManager"))
                warnings.append(event.function() + QLatin1String(": ") + event.details());
        }
        QTEST(warnings, "warnings");
        // The default printer is still noted and put back.
        QCOMPARE(m_log.constLast(), QStringLiteral("run: lpoptions -d Lab_Laser"));
    }

    void uninstallWithoutInstall()
    {
        m_manager->uninstallPrinters();
        QCOMPARE(m_log, QStringList {"sh: "});
    }

    // The real shell and the CUPS tools replaced by recording stand-ins on the PATH.
    void realShellWithStandIns()
    {
        QTemporaryDir bin;
        const QString log = bin.filePath(QStringLiteral("lpoptions.log"));
        const QString marker = bin.filePath(QStringLiteral("ran"));
        auto writeTool = [&](const QString &name, const QByteArray &body) {
            QFile tool(bin.filePath(name));
            QVERIFY(tool.open(QIODevice::WriteOnly));
            tool.write("#!/bin/sh\n" + body);
            tool.close();
            tool.setPermissions(tool.permissions() | QFile::ExeOwner);
        };
        // A default printer whose name would run a command if it ever met a shell.
        writeTool(QStringLiteral("lpstat"),
            "echo 'system default destination: Lab;touch " + marker.toUtf8() + "'\n");
        writeTool(QStringLiteral("lpoptions"),
            "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log.toUtf8() + "'; done\n");
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toUtf8() + ':' + oldPath);

        MacPrintersManager manager; // its own OS interface: the real shell
        manager.setApplicationFolder(m_dir->path());
        manager.setRestoreRecordFolder(m_dir->path());
        manager.setRetryWaitTimeMillis(1);
        Answers answers;
        answers.bodies = {scripts(QStringLiteral("pwd > installed.txt"),
            "echo x >> '" + m_dir->filePath("removed.txt") + "'")};
        FakeFactory factory(&answers);
        const bool installed = manager.installPrinters(QStringLiteral("h"), &factory);
        manager.uninstallPrinters();
        qputenv("PATH", oldPath);

        QVERIFY(installed);
        // The installation script ran in the application folder.
        QFile where(m_dir->filePath(QStringLiteral("installed.txt")));
        QVERIFY(where.open(QIODevice::ReadOnly));
        QCOMPARE(QDir(QString::fromUtf8(where.readAll()).trimmed()).canonicalPath(),
            QDir(m_dir->path()).canonicalPath());
        QFile removed(m_dir->filePath(QStringLiteral("removed.txt")));
        QVERIFY(removed.open(QIODevice::ReadOnly));
        QCOMPARE(removed.readAll(), QByteArray("x\nx\n")); // before installing and at exit
        QFile options(log);
        QVERIFY(options.open(QIODevice::ReadOnly));
        QCOMPARE(
            QString::fromUtf8(options.readAll()), QStringLiteral("-d\nLab;touch %1\n").arg(marker));
        QVERIFY(!QFile::exists(marker));
    }

    // A command that hangs, whatever it does to hang, ends by its deadline or
    // by the quit request, with everything it started, and the steps after
    // it still run. The hangs are long but finite: without deadlines the row
    // fails on the time it took, not on ctest's timeout.
    void hungCommandsEnd_data()
    {
        QTest::addColumn<QString>("hung");
        QTest::addColumn<QByteArray>("behaviour");
        // How the quit comes: none, the quit request at start-up, or the
        // quit signal's flag alone, with no event loop running.
        QTest::addColumn<QString>("quit");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("restored");
        const QList<QPair<const char *, QByteArray>> behaviours {
            {"sleeps", "echo $$ >> @PIDS@; exec sleep 40\n"},
            {"child holds stdout", "sleep 40 & echo $! >> @PIDS@; echo $$ >> @PIDS@; wait\n"},
            {"ignores SIGTERM",
                "trap '' TERM; sleep 40 & echo $! >> @PIDS@; echo $$ >> @PIDS@; wait\n"},
        };
        // The step that hangs, then whether the installation and the restore still happened.
        const QList<std::tuple<QString, bool, bool>> steps {
            {"lpstat", true, false}, // no default printer known: none to restore
            {"install", false, true},
            {"removal", true, true}, // at start-up and again at quit
            {"lpoptions", true, false},
        };
        for (const auto &[hung, installed, restored] : steps) {
            for (const auto &[name, behaviour] : behaviours)
                QTest::addRow("%s %s", qPrintable(hung), name)
                    << hung << behaviour << QString() << installed << restored;
        }
        // A quit request at start-up ends the command at once, whatever its
        // deadline, and starts no further one.
        QTest::addRow("quit during lpstat")
            << "lpstat" << behaviours.at(1).second << "request" << false << false;
        QTest::addRow("quit during install")
            << "install" << behaviours.at(2).second << "request" << false << true;
        // After start-up a command waits without events; the signal still ends it.
        QTest::addRow("quit signal during lpoptions at exit")
            << "lpoptions" << behaviours.at(2).second << "signal" << true << false;
    }

    void hungCommandsEnd()
    {
        QFETCH(QString, hung);
        QFETCH(QByteArray, behaviour);
        QFETCH(QString, quit);
        const bool abort = !quit.isEmpty();
        QTemporaryDir bin;
        const QByteArray pids = bin.filePath(QStringLiteral("pids")).toUtf8();
        behaviour.replace("@PIDS@", "'" + pids + "'");
        auto body = [&](const QString &step, const QByteArray &otherwise) {
            return step == hung ? behaviour : otherwise;
        };
        const QByteArray log = bin.filePath(QStringLiteral("lpoptions.log")).toUtf8();
        writeTool(bin.filePath(QStringLiteral("lpstat")),
            body("lpstat", "echo 'system default destination: Lab'\n"));
        writeTool(bin.filePath(QStringLiteral("lpoptions")),
            body("lpoptions", "echo \"$@\" >> '" + log + "'\n"));
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toUtf8() + ':' + oldPath);

        MacPrintersManager manager; // the real shell
        manager.setApplicationFolder(m_dir->path());
        manager.setRestoreRecordFolder(m_dir->path());
        // Aborted rows keep the production deadlines: only the quit request ends them.
        if (!abort)
            // Long enough for the commands that do not hang on a loaded machine.
            manager.setCommandDeadlines({1500, 1500, 1500, 1500});
        manager.os()->setKillGrace(300);
        EventRecorder recorder;
        manager.os()->addObserver(&recorder);
        // The quit signal's flag turns true once the hung command has started.
        static QString quitOnceExists;
        quitOnceExists = quit == QLatin1String("signal") ? QString::fromUtf8(pids) : QString();
        OSInterface::setQuitCheck(
            [] { return !quitOnceExists.isEmpty() && QFile::exists(quitOnceExists); });
        const auto noQuitCheck = qScopeGuard([] { OSInterface::setQuitCheck(nullptr); });
        if (quit == QLatin1String("request")) {
            // The quit request arrives once the hung command has started.
            auto *poll = new QTimer(&manager);
            connect(poll, &QTimer::timeout, &manager, [&manager, pids, poll] {
                if (QFile::exists(QString::fromUtf8(pids))) {
                    poll->stop();
                    manager.abortInstall();
                }
            });
            poll->start(20);
        }
        Answers answers;
        answers.bodies = {scripts(QString::fromUtf8(body("install", "touch installed\n")),
            QString::fromUtf8(body("removal", "true\n")))};
        FakeFactory factory(&answers);

        QElapsedTimer elapsed;
        elapsed.start();
        const bool installResult = manager.installPrinters(QStringLiteral("h"), &factory);
        manager.uninstallPrinters();
        const qint64 took = elapsed.elapsed();
        qputenv("PATH", oldPath);

        QVERIFY(installResult);
        QVERIFY2(took < 20000, qPrintable(QString::number(took)));
        QTEST(QFile::exists(m_dir->filePath(QStringLiteral("installed"))), "installed");
        QFile options(QString::fromUtf8(log));
        QTEST(options.open(QIODevice::ReadOnly) && options.readAll() == "-d Lab\n", "restored");

        // The command and everything it started are gone.
        QFile started(QString::fromUtf8(pids));
        QVERIFY(started.open(QIODevice::ReadOnly));
        const QList<QByteArray> ids = started.readAll().split('\n');
        QVERIFY(ids.size() > 1);
        for (const QByteArray &id : ids) {
            if (!id.isEmpty())
                QTRY_VERIFY2(processGone(id.toLongLong()), id.constData());
        }
        const QString reason = abort
            ? QStringLiteral("ended with its children: the client is quitting")
            : QStringLiteral("did not finish within 1500 ms");
        const int warnings = int(std::count_if(recorder.events.cbegin(), recorder.events.cend(),
            [&](const UtilsLib::ObservableEvent &event) {
                return event.category() == QLatin1String("Warning")
                    && event.details().contains(reason);
            }));
        QCOMPARE(warnings, hung == QLatin1String("removal") ? 2 : 1);
    }

    void folderWithApostrophe()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("it's here"));
        QVERIFY(QDir().mkpath(folder));
        OSInterface shell;
        const QString command = MacPrintersManager::changeToFolderCommand(folder) + "pwd > out.txt";
        QCOMPARE(shell.system(command.toUtf8().constData()), 0);
        QFile out(folder + "/out.txt");
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(out.readAll()).trimmed(), QDir(folder).canonicalPath());
    }

private:
    // A run of the client on the fake shell, recording in the test's folder.
    std::unique_ptr<MacPrintersManager> makeManager()
    {
        auto manager = std::make_unique<MacPrintersManager>(
            std::make_unique<FakeShell>(&m_log, &m_lpstat, &m_scriptResults));
        manager->setApplicationFolder(m_dir->path());
        manager->setRestoreRecordFolder(m_dir->path());
        manager->setInstallPrintersTimeoutSecs(30);
        manager->setRetryWaitTimeMillis(1);
        return manager;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_log;
    QString m_lpstat;
    ScriptResults m_scriptResults;
    std::unique_ptr<MacPrintersManager> m_manager;
};

QTEST_GUILESS_MAIN(TestMacPrintersManager)
#include "tst_macprintersmanager.moc"

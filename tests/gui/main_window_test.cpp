/*
 * Checks the main window's start-up state, the text of its status monitor, how the placeholder
 * cache picks up new tags, and how a corrupt data file or a failed save is reported. Each test
 * opens a window over a data file in a fresh temporary folder, with recording dialogs instead of
 * real boxes and the poller off. It then asserts on widgets, on the shared log of shown boxes and
 * on what is on disk. The log is shared, so the test keeps reading it after the dialogs object has
 * moved into the window.
 */
#include "app/main_window.h"
#include "gui/recording_dialogs.h"
#include "support/temp_dir.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtTest>

using namespace studio;

// Each slot builds its own TempDir and window, so no test sees files or state left by another.
class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<HalcyreWebhookStudio> open_window(const std::filesystem::path& file,
                                                      std::shared_ptr<test::RecordingDialogs::Log> log) {
        // Options are filled before construction because the window reads them only once, while it
        // is being built.
        StudioOptions options;
        options.dialogs = std::make_unique<test::RecordingDialogs>(log);
        options.data_file = file;
        // With the poller off, the monitor keeps its start-up text, so the exact lines can be
        // asserted.
        options.start_poller = false;
        auto window = std::make_unique<HalcyreWebhookStudio>(std::move(options));
        // Runs queued start-up work, so assertions see the window as a user would after launch.
        QCoreApplication::processEvents();
        return window;
    }

private slots:
    void startup_showsTitleSizeSidebarAndTheFiveTabs() {
        test::TempDir dir;
        auto log = std::make_shared<test::RecordingDialogs::Log>();
        auto window = open_window(dir / DATA_FILE, log);

        QCOMPARE(window->windowTitle(), QStringLiteral("KELVRA WEBHOOK STUDIO Pro"));
        QCOMPARE(window->size(), QSize(1550, 950));
        QCOMPARE(window->sidebar->width(), 240);
        const QStringList labels{QStringLiteral("🚀 Senden"), QStringLiteral("🎨 DESIGNER"),
                                 QStringLiteral("📖 VOKABELHEFT"), QStringLiteral("🔍 VARIABLEN"),
                                 QStringLiteral("⚙️ SETUP")};
        QCOMPARE(window->tabs->count(), labels.size());
        for (int i = 0; i < labels.size(); ++i) {
            QCOMPARE(window->tabs->tabText(i), labels[i]);
        }
        // The send tab, index 0, must be in front after start-up.
        QCOMPARE(window->tabs->currentIndex(), 0);
        bool has_title = false;
        for (auto* label : window->sidebar->findChildren<QLabel*>()) {
            has_title = has_title || label->text() == QStringLiteral("Kelvra Studio");
        }
        QVERIFY(has_title);
        // A clean start with no data file must show no box at all.
        QVERIFY(log->shown.isEmpty());
        // Opening the window only reads; the file appears only after something is saved.
        QVERIFY2(!std::filesystem::exists(dir / DATA_FILE), "starting writes nothing");
    }

    void monitor_showsSixLinesBeforeThePollerHasRun() {
        test::TempDir dir;
        auto log = std::make_shared<test::RecordingDialogs::Log>();
        auto window = open_window(dir / DATA_FILE, log);
        // Splitting on newlines gives one entry per monitor line; a sixth, empty entry would mean
        // a trailing newline and fail the count.
        const QStringList lines = window->mon_lbl->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0], QStringLiteral("HALCYRE STATUS:"));
        QVERIFY(lines[1].startsWith(QStringLiteral("CPU: ")) && lines[1].endsWith(QLatin1Char('%')));
        QVERIFY(lines[2].startsWith(QStringLiteral("RAM: ")) && lines[2].endsWith(QLatin1Char('%')));
        QCOMPARE(lines[3], QStringLiteral("PING: ---"));
        QCOMPARE(lines[4], QStringLiteral("BTC: Laden..."));
        // The last line must be a clock time, e.g. 09:05:30, two digits each.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(lines[5]).hasMatch());
        // Pins the number of cached variables on a fresh start with empty vocabulary.
        QCOMPARE(window->cached_vars().size(), size_t(116));
    }

    void monitor_tickRebuildsTheCacheWithNewTags() {
        test::TempDir dir;
        auto log = std::make_shared<test::RecordingDialogs::Log>();
        auto window = open_window(dir / DATA_FILE, log);
        set_tag(window->state().data.vocabulary, "neu", "wert");
        // Right after the tag is added, the cache still lacks it, so the placeholder passes
        // through unchanged.
        QCOMPARE(window->process_text("{v_neu}"), std::string("{v_neu}"));
        // Retries for up to 5000 ms; the test passes only if a later monitor tick rebuilds the
        // cache with the new tag.
        QTRY_COMPARE_WITH_TIMEOUT(window->process_text("{v_neu}"), std::string("wert"), 5000);
    }

    void startup_withCorruptFile_saysSoOnceAndKeepsACopy() {
        test::TempDir dir;
        // Unparseable content forces the read-failure path at start-up.
        test::write_file(dir / DATA_FILE, "{ not json");
        auto log = std::make_shared<test::RecordingDialogs::Log>();
        auto window = open_window(dir / DATA_FILE, log);

        // Exactly one box: the failure is reported once, not once per load attempt.
        QCOMPARE(log->shown.size(), 1);
        QCOMPARE(log->shown[0].kind, QStringLiteral("info"));
        QCOMPARE(log->shown[0].title, QStringLiteral("Datendatei"));
        // The message must name the copy as the data file name plus ".bad-" and a suffix the test
        // does not pin.
        const QString prefix =
            QStringLiteral("Die Datendatei konnte nicht gelesen werden. Eine Kopie liegt unter ") +
            QString::fromLatin1(DATA_FILE) + QStringLiteral(".bad-");
        QVERIFY2(log->shown[0].text.startsWith(prefix), qPrintable(log->shown[0].text));
        QVERIFY(log->shown[0].text.endsWith(QLatin1Char('.')));
    }

    void save_failure_isReportedAndKeptInMemory() {
        test::TempDir dir;
        const auto folder = dir / "gone";
        std::filesystem::create_directory(folder);
        auto log = std::make_shared<test::RecordingDialogs::Log>();
        auto window = open_window(folder / DATA_FILE, log);
        // Removing the folder after start-up makes the next write fail while the window still
        // points there.
        std::filesystem::remove(folder);

        window->state().data.vocabulary["k"] = "v";
        // save_data reports failure through its return value as well as a box.
        QVERIFY(!window->save_data());
        QCOMPARE(log->shown.size(), 1);
        QCOMPARE(log->shown[0].title, QStringLiteral("Fehler"));
        QVERIFY(log->shown[0].text.startsWith(QStringLiteral("Speichern fehlgeschlagen: ")));
        // The prefix "Speichern fehlgeschlagen: " is 26 characters, so a longer text proves a
        // reason follows it.
        QVERIFY(log->shown[0].text.size() > 26);

        // With the folder back, a second save must write the edit made before the failure, which
        // shows the data stayed in memory.
        std::filesystem::create_directory(folder);
        QVERIFY(window->save_data());
        // Looks for a key and value separated by colon and space, matching the file's written
        // layout.
        QVERIFY(test::read_file(folder / DATA_FILE).find("\"k\": \"v\"") != std::string::npos);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"

/*
 * Drives the send tab end to end against real local HTTP servers. Each test writes a data file
 * with named webhooks, a single design and one vocabulary tag, opens a window through
 * WindowFixture, sets the pickers and presses send. It then checks the one status or error box
 * that the tab shows and what the receiving server got. The send_finished signal marks the end of
 * a send, so tests wait on it instead of sleeping. The cases cover placeholder filling, non-2xx
 * and redirect statuses, webhook lookup by name, transport failures, timeouts, and picker text
 * across a refresh.
 */
#include "tabs/send_tab.h"
#include "delivery/payload.h"
#include "gui/window_fixture.h"
#include "support/local_server.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace studio;
using test::LocalServer;
using test::WindowFixture;

namespace {

// Builds data file text with the given webhooks, in order, plus one design "Karte". Its title,
// description and field use placeholders, its image URL contains {user}, and its color is #00AEEF.
// The tag farbe is set to blau, so {v_farbe} has a value to fill.
std::string data_with_hooks(const std::vector<std::pair<std::string, std::string>>& hooks) {
    StudioData data;
    for (const auto& [name, url] : hooks) {
        data.webhooks.push_back(make_webhook(name, url));
    }
    data.embeds.push_back(
        make_design("Karte", Json::parse("[{\"type\":\"main\",\"t\":\"Hallo {user}\",\"d\":\"um {time}\"},"
                                         "{\"type\":\"field\",\"n\":\"Farbe\",\"v\":\"{v_farbe}\"},"
                                         "{\"type\":\"image\",\"u\":\"https://img/{user}.png\"},"
                                         "{\"type\":\"color\",\"c\":\"#00AEEF\"}]")));
    set_tag(data.vocabulary, "farbe", "blau");
    return file_text(data);
}

// (No raw string literals in this file: moc cannot read them.)
// Presses send and waits until the box for this send has been shown.
void send(SendTab* tab, int timeout_ms = 15000) {
    // The spy exists before the click, so a signal emitted during the click itself is still
    // counted.
    QSignalSpy finished(tab, &SendTab::send_finished);
    QTest::mouseClick(tab->send_button, Qt::LeftButton);
    // Waits only if the send has not already finished during the click.
    if (finished.count() == 0) {
        QVERIFY(finished.wait(timeout_ms));
    }
    // Exactly one finish per press; a second emission would mean a doubled report.
    QCOMPARE(finished.count(), 1);
}

}  // namespace

class SendTabTest : public QObject {
    Q_OBJECT

private slots:
    void send_toLocalReceiver_showsStatusAndDeliversTheFilledBody() {
        LocalServer receiver;
        WindowFixture f(data_with_hooks({{"Haupt", receiver.url("/api/webhooks/1/tok")}}));
        SendTab* tab = f.window().send_tab();
        // Surrounding spaces and newlines test trimming; the inner newline and the emoji must
        // survive unchanged.
        tab->send_box->setPlainText(QStringLiteral("  Grüße von {user}\num {time} 🚀\n "));
        tab->wh_pick->setEditText(QStringLiteral("Haupt"));
        // Index 0 of the design picker is "Kein Embed", so index 1 picks "Karte".
        tab->em_pick->setCurrentIndex(1);
        send(tab);

        QCOMPARE(f.shown().size(), 1);
        QCOMPARE(f.shown()[0].kind, QStringLiteral("info"));
        QCOMPARE(f.shown()[0].title, QStringLiteral("Status"));
        QCOMPARE(f.shown()[0].text, QStringLiteral("Code: 204"));

        const auto received = receiver.received();
        QCOMPARE(received.size(), size_t(1));
        QCOMPARE(received[0].method, std::string("POST"));
        QCOMPARE(received[0].path, std::string("/api/webhooks/1/tok"));
        // The body must be sent as JSON.
        QCOMPARE(received[0].headers.find("Content-Type")->second, std::string("application/json"));
        const Json body = Json::parse(received[0].body);
        const VariableMap& vars = f.window().cached_vars();
        // Expected values come from the window's own cache, so clock and user values match what
        // the send used.
        const std::string user = *vars.find("user");
        const std::string time = *vars.find("time");
        // Leading and trailing whitespace is stripped and placeholders are filled; the inner "\num
        // " stays.
        QCOMPARE(body["content"].get<std::string>(), "Grüße von " + user + "\num " + time + " 🚀");
        const Json& embed = body["embeds"][0];
        QCOMPARE(embed["title"].get<std::string>(), "Hallo " + user);
        QCOMPARE(embed["fields"][0]["value"].get<std::string>(), std::string("blau"));
        // The image URL is sent as written, with {user} left unreplaced, unlike title and field.
        QCOMPARE(embed["image"]["url"].get<std::string>(), std::string("https://img/{user}.png"));
        // #00AEEF as a number: 0x00AEEF = 174 × 256 + 239 = 44783.
        QCOMPARE(embed["color"].get<int>(), 44783);

        // Nothing in the tab changed: the same message can go again at once.
        QCOMPARE(tab->send_box->toPlainText(), QStringLiteral("  Grüße von {user}\num {time} 🚀\n "));
        QCOMPARE(tab->wh_pick->currentText(), QStringLiteral("Haupt"));
        QCOMPARE(tab->em_pick->currentText(), QStringLiteral("Karte"));
        QVERIFY(tab->send_button->isEnabled());
    }

    void send_receiverStatus_isShownWhateverItIs() {
        LocalServer receiver;
        // A 500 with a 1 MiB body checks that only the status code reaches the box, whatever it
        // is.
        receiver.on_request([](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content(std::string(1 << 20, 'x'), "text/plain");
        });
        WindowFixture f(data_with_hooks({{"Haupt", receiver.url()}}));
        SendTab* tab = f.window().send_tab();
        tab->wh_pick->setEditText(QStringLiteral("Haupt"));
        send(tab);
        QCOMPARE(f.shown().size(), 1);
        QCOMPARE(f.shown()[0].text, QStringLiteral("Code: 500"));
    }

    void send_redirect_isNotFollowed() {
        LocalServer receiver;
        // Only /old answers with a redirect; a followed redirect would show another code and add a
        // second request.
        receiver.on_request([](const httplib::Request& req, httplib::Response& res) {
            if (req.path == "/old") {
                res.set_redirect("/new", 302);
            }
        });
        WindowFixture f(data_with_hooks({{"Haupt", receiver.url("/old")}}));
        SendTab* tab = f.window().send_tab();
        tab->wh_pick->setEditText(QStringLiteral("Haupt"));
        send(tab);
        QCOMPARE(f.shown()[0].text, QStringLiteral("Code: 302"));
        QCOMPARE(receiver.received().size(), size_t(1));
    }

    // Rows where the picker text matches no saved name: empty text, the "Keine" placeholder when
    // no hooks exist, a trailing space, and a different letter case. Lookup is exact and
    // case-sensitive.
    void send_withoutMatchingWebhook_saysKeinWebhookAndSendsNothing_data() {
        QTest::addColumn<bool>("with_hook");
        QTest::addColumn<QString>("picker_text");
        QTest::addColumn<bool>("set_text");
        QTest::newRow("before choosing") << true << QString() << false;
        QTest::newRow("no saved webhook, Keine") << false << QStringLiteral("Keine") << true;
        QTest::newRow("trailing space") << true << QStringLiteral("Haupt ") << true;
        QTest::newRow("other case") << true << QStringLiteral("haupt") << true;
    }
    void send_withoutMatchingWebhook_saysKeinWebhookAndSendsNothing() {
        QFETCH(bool, with_hook);
        QFETCH(QString, picker_text);
        QFETCH(bool, set_text);
        LocalServer receiver;
        // An empty string makes the fixture write no data file, so the window starts with no
        // webhooks.
        WindowFixture f(with_hook ? data_with_hooks({{"Haupt", receiver.url()}}) : std::string());
        SendTab* tab = f.window().send_tab();
        if (!with_hook) {
            // With no saved webhooks, the picker holds the single placeholder item "Keine".
            QCOMPARE(tab->wh_pick->count(), 1);
            QCOMPARE(tab->wh_pick->itemText(0), QStringLiteral("Keine"));
        }
        if (set_text) {
            tab->wh_pick->setEditText(picker_text);
        }
        send(tab);
        QCOMPARE(f.shown().size(), 1);
        QCOMPARE(f.shown()[0].kind, QStringLiteral("error"));
        QCOMPARE(f.shown()[0].title, QStringLiteral("Fehler"));
        QCOMPARE(f.shown()[0].text, QStringLiteral("Kein Webhook!"));
        // Gives any stray request time to arrive before asserting that none did.
        QTest::qWait(100);
        QVERIFY(receiver.received().empty());
    }

    // Two hooks share a name; whichever entry is picked, lookup by name reaches the first.
    void send_twoWebhooksOfOneName_theFirstReceives() {
        LocalServer first, second;
        WindowFixture f(data_with_hooks({{"Doppelt", first.url()}, {"Doppelt", second.url()}}));
        SendTab* tab = f.window().send_tab();
        tab->wh_pick->setCurrentIndex(1);  // the second entry shows the same name
        send(tab);
        QCOMPARE(first.received().size(), size_t(1));
        QVERIFY(second.received().empty());
    }

    // Failures before any HTTP reply: a refused port, an untrusted self-signed certificate, a file
    // URL and a URL with no scheme.
    void send_transportFailure_showsTheClientsError_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("refused port") << QStringLiteral("refused");
        QTest::newRow("self-signed https") << QStringLiteral("tls");
        QTest::newRow("file url") << QStringLiteral("file");
        QTest::newRow("no scheme") << QStringLiteral("bare");
    }
    void send_transportFailure_showsTheClientsError() {
        QFETCH(QString, kind);
        // The HTTPS server serves both the TLS case and the bare case, which points at its port;
        // it must never record a request.
        LocalServer tls(LocalServer::Kind::Https);
        test::TempDir dir;
        const auto target = dir / "untouched";
        std::string url;
        if (kind == QLatin1String("refused")) {
            url = "http://127.0.0.1:" + std::to_string(test::closed_port()) + "/";
        } else if (kind == QLatin1String("tls")) {
            url = tls.url("/");
        } else if (kind == QLatin1String("file")) {
            // A file URL must not create the target file, checked below.
            url = "file://" + target.string();
        } else {
            url = "127.0.0.1:" + std::to_string(tls.port());
        }
        WindowFixture f(data_with_hooks({{"Haupt", url}}));
        SendTab* tab = f.window().send_tab();
        tab->wh_pick->setEditText(QStringLiteral("Haupt"));
        send(tab);
        QCOMPARE(f.shown().size(), 1);
        QCOMPARE(f.shown()[0].kind, QStringLiteral("error"));
        // Transport errors use the title "Error", unlike "Fehler" for a missing webhook.
        QCOMPARE(f.shown()[0].title, QStringLiteral("Error"));
        QVERIFY(!f.shown()[0].text.isEmpty());
        QVERIFY(!std::filesystem::exists(target));
        QVERIFY(tls.received().empty());
    }

    void send_silentReceiver_timesOutWhileTheWindowStaysResponsive() {
        test::SilentServer silent;
        WebhookSettings settings;
        // A 1500 ms timeout keeps the test short; the elapsed check below allows 100 ms of slack.
        settings.timeout = std::chrono::milliseconds(1500);
        WindowFixture f(data_with_hooks({{"Haupt", silent.url()}}), settings);
        SendTab* tab = f.window().send_tab();
        tab->wh_pick->setEditText(QStringLiteral("Haupt"));

        int ticks = 0;
        QTimer ticker;
        // A 50 ms ticker measures whether the event loop keeps running while the post waits.
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(50);
        QSignalSpy finished(tab, &SendTab::send_finished);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(tab->send_button, Qt::LeftButton);
        // The button is disabled as soon as a send starts.
        QVERIFY(!tab->send_button->isEnabled());
        // A click on the disabled button must neither send again nor end the send early.
        QTest::mouseClick(tab->send_button, Qt::LeftButton);  // a second click sends nothing more
        QVERIFY(f.shown().isEmpty());
        QVERIFY(finished.wait(10000));
        QVERIFY(clock.elapsed() >= 1400);
        // At least 15 ticks, i.e. 750 ms of timer events, must have run during a wait of at least
        // 1400 ms.
        QVERIFY2(ticks >= 15, "the event loop kept running during the post");
        QCOMPARE(finished.count(), 1);
        QCOMPARE(f.shown().size(), 1);
        QCOMPARE(f.shown()[0].title, QStringLiteral("Error"));
        // The button is enabled again once the error is shown.
        QVERIFY(tab->send_button->isEnabled());
    }

    void defaultTimeout_isFiveSeconds() {
        QCOMPARE(WebhookSettings{}.timeout, std::chrono::milliseconds(5000));
    }

    void refresh_keepsThePickersCurrentText() {
        WindowFixture f(data_with_hooks({{"A", "http://127.0.0.1:1/"}}));
        SendTab* tab = f.window().send_tab();
        // The webhook picker starts with empty text, not the first saved name.
        QVERIFY(tab->wh_pick->currentText().isEmpty());
        QCOMPARE(tab->em_pick->itemText(0), QStringLiteral("Kein Embed"));
        QCOMPARE(tab->em_pick->itemText(1), QStringLiteral("Karte"));
        tab->wh_pick->setEditText(QStringLiteral("A"));
        // Renames the hook in memory only; refresh_all_ui then rebuilds the items from state.
        f.state().data.webhooks[0]["name"] = "B";
        f.window().refresh_all_ui();
        // Refilling the items must keep whatever text the user typed.
        QCOMPARE(tab->wh_pick->currentText(), QStringLiteral("A"));
        QCOMPARE(tab->wh_pick->itemText(0), QStringLiteral("B"));
    }
};

QTEST_MAIN(SendTabTest)
#include "send_tab_test.moc"

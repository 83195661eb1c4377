/*
 * Tests the setup tab's webhook form and list: adding, editing in place, cancelling, deleting with
 * a question, and reloading after a restart. Tests fill the name and URL fields and click the same
 * button for add and edit; the tab's state holds an optional edit index that decides which
 * happens. Results are checked through the rows of the list, the send tab's picker and the data
 * file parsed from disk. Deletion goes through the recording dialogs, with answers queued
 * beforehand by the fixture.
 */
#include "tabs/setup_tab.h"
#include "gui/window_fixture.h"
#include "tabs/row_list.h"
#include "tabs/send_tab.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace studio;
using test::WindowFixture;

namespace {

// Fills both fields and presses the save button, which adds or, in edit mode, replaces.
void type_and_save(SetupTab* tab, const QString& name, const QString& url) {
    tab->s_n->setText(name);
    tab->s_u->setText(url);
    QTest::mouseClick(tab->add_wh_btn, Qt::LeftButton);
}

// Reads names from the file on disk, so checks cover what was saved, not only what is in memory.
QStringList saved_names(const WindowFixture& f) {
    QStringList names;
    const Json saved = f.saved();
    for (const Json& hook : saved["webhooks"]) {
        names << QString::fromStdString(hook["name"].get<std::string>());
    }
    return names;
}

}  // namespace

class SetupTabTest : public QObject {
    Q_OBJECT

private slots:
    // One row per missing field; either empty field must block the save.
    void save_withEmptyNameOrUrl_changesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("url");
        QTest::newRow("no name") << QString() << QStringLiteral("http://x");
        QTest::newRow("no url") << QStringLiteral("A") << QString();
    }
    void save_withEmptyNameOrUrl_changesNothing() {
        QFETCH(QString, name);
        QFETCH(QString, url);
        WindowFixture f;
        SetupTab* tab = f.window().setup_tab();
        type_and_save(tab, name, url);
        QVERIFY(f.state().data.webhooks.empty());
        // No save happened, so the data file was never created.
        QVERIFY(!std::filesystem::exists(f.data_file()));
        QVERIFY(f.shown().isEmpty());
        // A rejected save leaves the typed text in place.
        QCOMPARE(tab->s_n->text(), name);
    }

    void add_appendsSavesAndListsWithShortenedUrl() {
        WindowFixture f;
        SetupTab* tab = f.window().setup_tab();
        type_and_save(tab, QStringLiteral("Erster"), QStringLiteral("http://a/"));
        // A 10-character URL is shown as "0123456789..."; the dots are added even when nothing is
        // cut.
        type_and_save(tab, QStringLiteral("Zweiter"), QStringLiteral("0123456789"));
        QCOMPARE(saved_names(f), (QStringList{QStringLiteral("Erster"), QStringLiteral("Zweiter")}));
        QCOMPARE(tab->wh_list_scr->rows().size(), 2);
        QCOMPARE(test::row_labels(tab->wh_list_scr, 1),
                 (QStringList{QStringLiteral("Zweiter"), QStringLiteral("0123456789...")}));
        QVERIFY(tab->s_n->text().isEmpty() && tab->s_u->text().isEmpty());
        // 60 characters become the first 50 plus "...".
        QCOMPARE(url_preview(QString(60, QLatin1Char('u'))),
                 QString(50, QLatin1Char('u')) + QStringLiteral("..."));
        // Each rocket is two UTF-16 units, so 51 rockets are 102 units. The preview keeps 50 whole
        // rockets, 100 units, plus "...", giving 103; no pair is split.
        QCOMPARE(url_preview(QString::fromUtf8("🚀").repeated(51)).size(), 100 + 3);
    }

    void save_refillsTheSendPickerButKeepsItsText() {
        WindowFixture f;
        SendTab* send = f.window().send_tab();
        // Text typed into the send picker must survive the picker being refilled after a save.
        send->wh_pick->setEditText(QStringLiteral("getippt"));
        type_and_save(f.window().setup_tab(), QStringLiteral("Neu"), QStringLiteral("http://n/"));
        QCOMPARE(send->wh_pick->itemText(0), QStringLiteral("Neu"));
        QCOMPARE(send->wh_pick->currentText(), QStringLiteral("getippt"));
    }

    void edit_replacesInPlaceAndMasksTheUrl() {
        WindowFixture f;
        SetupTab* tab = f.window().setup_tab();
        type_and_save(tab, QStringLiteral("A"), QStringLiteral("http://a/"));
        type_and_save(tab, QStringLiteral("B"), QStringLiteral("http://b/secret-token"));
        type_and_save(tab, QStringLiteral("C"), QStringLiteral("http://c/"));

        // The pencil button on row 1 puts the form in edit mode for hook B.
        QTest::mouseClick(test::row_button(tab->wh_list_scr, 1, QStringLiteral("✎")), Qt::LeftButton);
        QCOMPARE(tab->s_n->text(), QStringLiteral("B"));
        QCOMPARE(tab->s_u->text(), QStringLiteral("http://b/secret-token"));
        // In edit mode the URL field masks its text until focused, so the token is not on screen.
        QCOMPARE(tab->s_u->echoMode(), QLineEdit::PasswordEchoOnEdit);
        QCOMPARE(tab->s_u->displayText().contains(QStringLiteral("secret")), false);
        QCOMPARE(tab->add_wh_btn->text(), QStringLiteral("ÄNDERUNG SPEICHERN"));
        QVERIFY(!tab->cancel_edit_btn->isHidden());

        tab->s_n->setText(QStringLiteral("B2"));
        QTest::mouseClick(tab->add_wh_btn, Qt::LeftButton);
        // The save replaced index 1 in place, keeping the list order A, B2, C.
        QCOMPARE(saved_names(f),
                 (QStringList{QStringLiteral("A"), QStringLiteral("B2"), QStringLiteral("C")}));
        QCOMPARE(tab->add_wh_btn->text(), QStringLiteral("Webhook Speichern"));
        QVERIFY(tab->cancel_edit_btn->isHidden());
        // After the save the edit index is cleared, so the next save adds again.
        QVERIFY(!f.state().editing_webhook_index);
    }

    void cancel_leavesEditModeWithoutSaving() {
        WindowFixture f;
        SetupTab* tab = f.window().setup_tab();
        type_and_save(tab, QStringLiteral("A"), QStringLiteral("http://a/"));
        // The file text before the edit is kept so cancelling can be shown to write nothing.
        const std::string before = f.file_text();
        tab->edit_webhook(0);
        tab->s_n->setText(QStringLiteral("changed"));
        QTest::mouseClick(tab->cancel_edit_btn, Qt::LeftButton);
        QVERIFY(tab->s_n->text().isEmpty());
        QCOMPARE(tab->add_wh_btn->text(), QStringLiteral("Webhook Speichern"));
        QCOMPARE(f.file_text(), before);
    }

    void delete_asksAndOnlyYesRemoves() {
        WindowFixture f;
        SetupTab* tab = f.window().setup_tab();
        type_and_save(tab, QStringLiteral("A"), QStringLiteral("http://a/"));
        type_and_save(tab, QStringLiteral("B"), QStringLiteral("http://b/"));
        // The queued answer is used by the next question; here no keeps both hooks.
        f.answer(false);
        QTest::mouseClick(test::row_button(tab->wh_list_scr, 0, QStringLiteral("🗑")), Qt::LeftButton);
        QCOMPARE(f.shown().size(), 1);
        QCOMPARE(f.shown()[0].kind, QStringLiteral("ask"));
        QCOMPARE(f.shown()[0].title, QStringLiteral("Löschen"));
        QCOMPARE(f.shown()[0].text, QStringLiteral("Webhook entfernen?"));
        QCOMPARE(saved_names(f).size(), 2);
        f.answer(true);
        // The second delete gets the queued yes, so row 0, A, goes.
        QTest::mouseClick(test::row_button(tab->wh_list_scr, 0, QStringLiteral("🗑")), Qt::LeftButton);
        QCOMPARE(saved_names(f), QStringList{QStringLiteral("B")});
        QCOMPARE(tab->wh_list_scr->rows().size(), 1);
    }

    void deleteWhileEditing_endsEditModeSoALaterSaveAdds() {
        WindowFixture f;
        SetupTab* tab = f.window().setup_tab();
        type_and_save(tab, QStringLiteral("A"), QStringLiteral("http://a/"));
        type_and_save(tab, QStringLiteral("B"), QStringLiteral("http://b/"));
        // Edit mode points at index 1, B.
        tab->edit_webhook(1);
        f.answer(true);
        // Removing row 0 moves B to index 0. The test requires edit mode to end, so the later save
        // of C appends instead of replacing.
        tab->delete_webhook(0);
        QVERIFY(!f.state().editing_webhook_index);
        QVERIFY(tab->s_n->text().isEmpty());
        QCOMPARE(tab->add_wh_btn->text(), QStringLiteral("Webhook Speichern"));
        QVERIFY(tab->cancel_edit_btn->isHidden());
        type_and_save(tab, QStringLiteral("C"), QStringLiteral("http://c/"));
        QCOMPARE(saved_names(f), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    }

    void restart_findsEverythingAsLeft() {
        test::TempDir dir;
        std::string text;
        {
            // The fixture is scoped, so its window and folder are gone before the second start.
            WindowFixture f;
            type_and_save(f.window().setup_tab(), QStringLiteral("Grüße"), QStringLiteral("http://g/"));
            text = f.file_text();
        }
        // The copied text is written into a new folder, as if the app were restarted on the same
        // file.
        WindowFixture again(text);
        QCOMPARE(again.window().setup_tab()->wh_list_scr->rows().size(), 1);
        QCOMPARE(test::row_labels(again.window().setup_tab()->wh_list_scr, 0).first(),
                 QStringLiteral("Grüße"));
    }
};

QTEST_MAIN(SetupTabTest)
#include "setup_tab_test.moc"

/*
 * Qt Test suite for DesignerTab, the editor where design blocks are added, edited, previewed,
 * saved under a name, loaded and deleted. Each test builds a WindowFixture, which records message
 * boxes in shown(), takes answers for confirmations through answer(), and exposes the in-memory
 * state and the saved file. The helpers read a row's BlockEntry inputs, the preview label texts
 * and the saved design names. Tests check both the file and the widgets, including that typing
 * updates a block without rebuilding its row.
 */
#include "tabs/designer_tab.h"
#include "gui/window_fixture.h"
#include "tabs/preview_panel.h"
#include "tabs/row_list.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace studio;
using test::WindowFixture;

namespace {

// Inputs come in findChildren order; tests take at(0) as a row's first input.
QList<BlockEntry*> entries_of(DesignerTab* tab, int row) {
    return tab->ed_area->rows().at(row)->findChildren<BlockEntry*>();
}

// The texts the preview shows, top to bottom.
QStringList preview_texts(DesignerTab* tab) {
    QStringList texts;
    for (auto* label : tab->preview->p_cont->findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts;
}

// Sets the name field, then saves the editor's current blocks under it.
void save_as(WindowFixture& f, const QString& name) {
    DesignerTab* tab = f.window().designer_tab();
    tab->ed_name->setText(name);
    tab->save_design();
}

// Reads the file written to disk, not memory, keeping stored order.
QStringList saved_design_names(const WindowFixture& f) {
    QStringList names;
    const Json saved = f.saved();
    for (const Json& design : saved["embeds"]) {
        names << QString::fromStdString(design["name"].get<std::string>());
    }
    return names;
}

}  // namespace

class DesignerTabTest : public QObject {
    Q_OBJECT

private slots:
    // Exactly one error box; the state stays empty and no data file is created.
    void save_withoutName_saysNameFehltAndSavesNothing() {
        WindowFixture f;
        DesignerTab* tab = f.window().designer_tab();
        tab->add_block("main");
        tab->save_design();
        QCOMPARE(f.shown().size(), 1);
        QCOMPARE(f.shown()[0].kind, QStringLiteral("error"));
        QCOMPARE(f.shown()[0].title, QStringLiteral("Error"));
        QCOMPARE(f.shown()[0].text, QStringLiteral("Name fehlt!"));
        QVERIFY(f.state().data.embeds.empty());
        QVERIFY(!std::filesystem::exists(f.data_file()));
    }

    void save_confirmsAndListsTheDesign() {
        WindowFixture f;
        DesignerTab* tab = f.window().designer_tab();
        // "bogus" adds nothing, so five blocks are saved, each with its type's default texts.
        for (const char* type : {"main", "field", "image", "footer", "color", "bogus"}) {
            tab->add_block(type);
        }
        save_as(f, QStringLiteral("Alles"));
        QCOMPARE(f.shown().size(), 1);
        QCOMPARE(f.shown()[0].title, QStringLiteral("Erfolg!"));
        QCOMPARE(f.shown()[0].text, QStringLiteral("Design gespeichert!"));
        const Json elements = f.saved()["embeds"][0]["elements"];
        QCOMPARE(elements.size(), size_t(5));
        QCOMPARE(elements.dump(),
                 Json::parse("[{\"type\":\"main\",\"t\":\"Titel\",\"d\":\"Beschreibung\"},"
                             "{\"type\":\"field\",\"n\":\"Name\",\"v\":\"Wert\"},"
                             "{\"type\":\"image\",\"u\":\"\"},{\"type\":\"footer\",\"x\":\"{time}\"},"
                             "{\"type\":\"color\",\"c\":\"#00AEEF\"}]")
                     .dump());
        // The saved design appears as one row in the design list.
        QCOMPARE(tab->em_list_scr->rows().size(), 1);
    }

    // Loading via the pencil button copies: editing with sync leaves the stored design at "Titel",
    // and saving under "B" appends. Saving again as "A" drops the old "A" and appends the edited
    // one.
    void loadChangeSaveUnderNewName_leavesTheOriginalAndAppends() {
        WindowFixture f;
        DesignerTab* tab = f.window().designer_tab();
        tab->add_block("main");
        save_as(f, QStringLiteral("A"));
        save_as(f, QStringLiteral("Z"));
        QTest::mouseClick(test::row_button(tab->em_list_scr, 0, QStringLiteral("✎")), Qt::LeftButton);
        QCOMPARE(tab->ed_name->text(), QStringLiteral("A"));
        tab->sync(0, "t", QStringLiteral("geändert"));
        QCOMPARE(f.state().data.embeds[0]["elements"][0]["t"].get<std::string>(), std::string("Titel"));
        save_as(f, QStringLiteral("B"));
        QCOMPARE(saved_design_names(f),
                 (QStringList{QStringLiteral("A"), QStringLiteral("Z"), QStringLiteral("B")}));
        QCOMPARE(f.saved()["embeds"][0]["elements"][0]["t"].get<std::string>(), std::string("Titel"));
        QCOMPARE(f.saved()["embeds"][2]["elements"][0]["t"].get<std::string>(), std::string("geändert"));

        // Saving under an existing name replaces it and moves it last.
        save_as(f, QStringLiteral("A"));
        QCOMPARE(saved_design_names(f),
                 (QStringList{QStringLiteral("Z"), QStringLiteral("B"), QStringLiteral("A")}));
        QCOMPARE(f.saved()["embeds"][2]["elements"][0]["t"].get<std::string>(), std::string("geändert"));
    }

    // answer(false) keeps the design; after answer(true) the trash button deletes it, while the
    // editor keeps name and block.
    void deleteTheLoadedDesign_leavesTheEditorAsItWas() {
        WindowFixture f;
        DesignerTab* tab = f.window().designer_tab();
        tab->add_block("field");
        save_as(f, QStringLiteral("A"));
        tab->load_design(0);
        f.answer(false);
        tab->delete_design(0);
        QCOMPARE(saved_design_names(f), QStringList{QStringLiteral("A")});
        f.answer(true);
        QTest::mouseClick(test::row_button(tab->em_list_scr, 0, QStringLiteral("🗑")), Qt::LeftButton);
        QCOMPARE(f.shown().last().text, QStringLiteral("Design wirklich löschen?"));
        QVERIFY(saved_design_names(f).isEmpty());
        QCOMPARE(tab->ed_name->text(), QStringLiteral("A"));
        QCOMPARE(f.state().current_elements.size(), size_t(1));
        QCOMPARE(tab->ed_area->rows().size(), 1);
    }

    // After the middle row is removed, the second row must edit the footer at index 1, not the
    // deleted field.
    void removeTheMiddleBlock_eachRowStillEditsItsOwnBlock() {
        WindowFixture f;
        DesignerTab* tab = f.window().designer_tab();
        tab->add_block("main");
        tab->add_block("field");
        tab->add_block("footer");
        QTest::mouseClick(test::row_button(tab->ed_area, 1, QStringLiteral("Löschen")), Qt::LeftButton);
        // A reference, so later reads see edits made through the widgets.
        const Json& elements = f.state().current_elements;
        QCOMPARE(elements.size(), size_t(2));
        QCOMPARE(elements[0]["type"].get<std::string>(), std::string("main"));
        QCOMPARE(elements[1]["type"].get<std::string>(), std::string("footer"));
        QCOMPARE(tab->ed_area->rows().size(), 2);
        BlockEntry* footer = entries_of(tab, 1).at(0);
        QCOMPARE(footer->text(), QStringLiteral("{time}"));
        footer->setText(QString());
        QTest::keyClicks(footer, QStringLiteral("Ende"));
        QCOMPARE(elements[1]["x"].get<std::string>(), std::string("Ende"));
        QCOMPARE(elements[0]["t"].get<std::string>(), std::string("Titel"));
    }

    // The window is shown, tab 1 selected and activation awaited so focus can be checked.
    void typing_updatesBlockAndPreviewAndKeepsFocus() {
        WindowFixture f;
        f.window().show();
        f.window().tabs->setCurrentIndex(1);
        QVERIFY(QTest::qWaitForWindowActive(&f.window()));
        DesignerTab* tab = f.window().designer_tab();
        tab->add_block("main");
        BlockEntry* title = entries_of(tab, 0).at(0);
        title->setFocus();
        title->selectAll();
        QTest::keyClicks(title, QStringLiteral("Hi {time}"));
        QCOMPARE(f.state().current_elements[0]["t"].get<std::string>(), std::string("Hi {time}"));
        QVERIFY(title->hasFocus());
        // The same widget pointer shows the row was updated, not rebuilt.
        QCOMPARE(entries_of(tab, 0).at(0), title);  // the editor was not rebuilt
        const QString time = QString::fromStdString(*f.window().cached_vars().find("time"));
        // The preview fills "{time}" from cached_vars, not a fresh clock.
        QCOMPARE(preview_texts(tab).first(), QStringLiteral("Hi ") + time);
    }

    void preview_drawsMainAndFieldsButNotImageOrFooter() {
        WindowFixture f;
        DesignerTab* tab = f.window().designer_tab();
        // Mixes an image, a footer, an empty field and a main whose title is the number 7.
        f.state().current_elements = Json::parse(
            "[{\"type\":\"main\",\"t\":\"T1\",\"d\":\"D1\"},{\"type\":\"image\",\"u\":\"http://i\"},"
            "{\"type\":\"footer\",\"x\":\"Fuss\"},{\"type\":\"field\",\"n\":\"\",\"v\":\"\"},"
            "{\"type\":\"main\",\"t\":\"T2\",\"d\":\"D2\"},{\"type\":\"main\",\"t\":7}]");
        tab->refresh_editor_ui();
        // Main blocks give title and description labels, 7 drawn as "7"; neither the image URL nor
        // the footer text appears, and the empty field gives ": ".
        QCOMPARE(preview_texts(tab),
                 (QStringList{QStringLiteral("T1"), QStringLiteral("D1"), QString(), QStringLiteral(": "),
                              QStringLiteral("T2"), QStringLiteral("D2"), QStringLiteral("7"), QString()}));
    }

    // Each row sets a colour text and the stripe expected after typing it: "#e74c3c" is taken,
    // "e74c3c" without '#' leaves the default, "red" becomes "#ff0000".
    void preview_stripeTakesOnlyColoursTheToolkitReads_data() {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("stripe");
        QTest::newRow("#00AEEF") << QStringLiteral("#e74c3c") << QStringLiteral("#e74c3c");
        QTest::newRow("00AEEF") << QStringLiteral("e74c3c") << QStringLiteral("#00aeef");
        QTest::newRow("red") << QStringLiteral("red") << QStringLiteral("#ff0000");
    }
    void preview_stripeTakesOnlyColoursTheToolkitReads() {
        QFETCH(QString, colour);
        QFETCH(QString, stripe);
        WindowFixture f;
        DesignerTab* tab = f.window().designer_tab();
        // Default stripe before any colour block exists.
        QCOMPARE(tab->preview->stripe_colour(), QStringLiteral("#00aeef"));
        tab->add_block("color");
        entries_of(tab, 0).at(0)->setText(QString());
        QTest::keyClicks(entries_of(tab, 0).at(0), colour);
        QCOMPARE(tab->preview->stripe_colour(), stripe);
        // Removing the block or resetting keeps the last colour.
        tab->reset_ed();
        QCOMPARE(tab->preview->stripe_colour(), stripe);
        QVERIFY(tab->ed_name->text().isEmpty());
    }

    // The record has an extra member, a numeric title, an unknown "x", a non-object element and a
    // colour block without "c".
    void recordsOfOtherShapes_loadAndSaveBackWithoutLoss() {
        const std::string file =
            "{\"embeds\": [{\"name\": \"Alt\", \"extra\": 1, \"elements\": [{\"type\": \"main\", \"t\": 5, "
            "\"x\": [1]},"
            " \"kein Block\", {\"type\": \"color\"}]}], \"webhooks\": [], \"vocabulary\": {}}";
        WindowFixture f(file);
        DesignerTab* tab = f.window().designer_tab();
        tab->load_design(0);
        // All three elements get rows, the non-object included.
        QCOMPARE(tab->ed_area->rows().size(), 3);
        QCOMPARE(entries_of(tab, 0).at(0)->text(), QStringLiteral("5"));
        save_as(f, QStringLiteral("Neu"));
        const Json saved = f.saved()["embeds"];
        // The original record is written back unchanged, member order included.
        QCOMPARE(saved[0].dump(),
                 std::string("{\"name\":\"Alt\",\"extra\":1,\"elements\":[{\"type\":\"main\",\"t\":5,"
                             "\"x\":[1]},\"kein Block\",{\"type\":\"color\"}]}"));
        // The new design's elements equal the original's, so loading and saving adds no defaults.
        QCOMPARE(saved[1]["elements"].dump(), saved[0]["elements"].dump());
    }

    void save_whenTheFileCannotBeWritten_reportsAndConfirmsNothing() {
        WindowFixture f;
        // A folder at the file's path makes the write fail.
        std::filesystem::create_directory(f.data_file());  // a folder where the file belongs
        save_as(f, QStringLiteral("A"));
        QCOMPARE(f.shown().size(), 1);
        QCOMPARE(f.shown()[0].title, QStringLiteral("Fehler"));
        QVERIFY(f.shown()[0].text.startsWith(QStringLiteral("Speichern fehlgeschlagen: ")));
        // The design stays listed from memory though the file was not written.
        QCOMPARE(f.window().designer_tab()->em_list_scr->rows().size(), 1);  // as it is in memory
    }
};

// The moc include after it is needed because DesignerTabTest declares Q_OBJECT in this source
// file.
QTEST_MAIN(DesignerTabTest)
#include "designer_tab_test.moc"

/*
 * Tests the vocabulary tab's tag form and the variables tab that lists placeholders. Tags are
 * added by calling add_voc directly with the fields filled. Checks cover the row lists, the saved
 * vocabulary in the data file and the clipboard. The variables tab shows tags only after
 * refresh_all_ui rebuilds it.
 */
#include "tabs/vocab_tab.h"
#include "gui/window_fixture.h"
#include "tabs/row_list.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace studio;
using test::WindowFixture;

namespace {

// Calls add_voc directly rather than clicking, so each test controls the field texts exactly.
void add_tag(VocabTab* tab, const QString& name, const QString& value) {
    tab->v_k->setText(name);
    tab->v_v->setText(value);
    tab->add_voc();
}

}  // namespace

class VocabTabTest : public QObject {
    Q_OBJECT

private slots:
    void add_withEmptyNameOrValue_doesNothing() {
        WindowFixture f;
        VocabTab* tab = f.window().vocab_tab();
        add_tag(tab, QString(), QStringLiteral("w"));
        add_tag(tab, QStringLiteral("n"), QString());
        QVERIFY(f.state().data.vocabulary.empty());
        // A rejected tag writes no data file.
        QVERIFY(!std::filesystem::exists(f.data_file()));
        QCOMPARE(tab->v_scr->rows().size(), 0);
    }

    void add_existingName_changesTheValueInPlace() {
        WindowFixture f;
        VocabTab* tab = f.window().vocab_tab();
        add_tag(tab, QStringLiteral("farbe"), QStringLiteral("rot"));
        add_tag(tab, QStringLiteral("gruss"), QStringLiteral("Hallo"));
        // Reusing the name farbe replaces its value rather than adding a second row.
        add_tag(tab, QStringLiteral("farbe"), QStringLiteral("blau"));
        QCOMPARE(tab->v_k->text(), QStringLiteral("farbe"));  // the entries keep their text
        QCOMPARE(tab->v_v->text(), QStringLiteral("blau"));
        QCOMPARE(tab->v_scr->rows().size(), 2);
        // The changed tag keeps its first row, showing the placeholder form {v_name} and the
        // value.
        QCOMPARE(test::row_labels(tab->v_scr, 0),
                 (QStringList{QStringLiteral("{v_farbe}"), QStringLiteral("blau")}));
        QCOMPARE(test::row_labels(tab->v_scr, 1).first(), QStringLiteral("{v_gruss}"));
        const Json saved = f.saved()["vocabulary"];
        // The saved vocabulary lists farbe first, so the update kept its place in the file.
        QCOMPARE(saved.begin().key(), std::string("farbe"));
        QCOMPARE(saved["farbe"].get<std::string>(), std::string("blau"));
    }

    void variablesTab_lists116AndNewTagsOnlyAfterTheNextRefresh() {
        WindowFixture f;
        // Shows the variables tab, index 3, so its rows are built before they are counted.
        f.show_tab(3);
        VarsTab* vars = f.window().vars_tab();
        QCOMPARE(vars->v_cont->rows().size(), 116);
        add_tag(f.window().vocab_tab(), QStringLiteral("neu"), QStringLiteral("wert"));
        // Adding a tag alone leaves the list unchanged; the variables tab is not rebuilt yet.
        QCOMPARE(vars->v_cont->rows().size(), 116);
        f.window().refresh_all_ui();
        QCOMPARE(vars->v_cont->rows().size(), 117);
        // Row 15 holds the {mac} button and a single label.
        QCOMPARE(test::row_labels(vars->v_cont, 15).size(), 1);
        QVERIFY(test::row_button(vars->v_cont, 15, QStringLiteral("{mac}")));
        // The new tag appears at row 16, between {mac} and {slot_1}.
        QVERIFY(test::row_button(vars->v_cont, 16, QStringLiteral("{v_neu}")));
        QCOMPARE(test::row_labels(vars->v_cont, 16), QStringList{QStringLiteral("wert")});
        QVERIFY(test::row_button(vars->v_cont, 17, QStringLiteral("{slot_1}")));
    }

    void variablesTab_buttonLeavesExactlyThePlaceholderOnTheClipboard() {
        WindowFixture f;
        // A known prior value proves the click itself changed the clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        f.show_tab(3);
        VarsTab* vars = f.window().vars_tab();
        QPushButton* time = test::row_button(vars->v_cont, 10, QStringLiteral("{time}"));
        QVERIFY(time);
        QCOMPARE(test::row_labels(vars->v_cont, 10).first().size(), 8);  // hh:mm:ss
        QTest::mouseClick(time, Qt::LeftButton);
        // The clipboard gets the placeholder itself, not the time shown next to it.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("{time}"));
    }
};

QTEST_MAIN(VocabTabTest)
#include "vocab_tab_test.moc"

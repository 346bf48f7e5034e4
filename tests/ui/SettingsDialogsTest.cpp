/*
 * Operates the settings dialogs through their numbered controls and compares what they show, store
 * and report. Callbacks given to the display and bookmark dialogs append to lists in the fixtures,
 * so a test can count stores and messages without a message box to close. The key dialog hands its
 * state back to the caller, while the bookmark dialog works on a stored file that the tests read
 * back and compare with the list. The last tests build the dialogs side by side in one table to
 * check titles, labels and mnemonics, and follow the keyboard focus.
 */
#include "ui/CBookmarkDlg.h"
#include "ui/CKeyConfig.h"
#include "ui/CPathDlg.h"
#include "ui/GoToPageDlg.h"
#include "ui/ResizeDlg.h"
#include "ui/StartupStyle.h"

#include "settings/Bookmarks.h"

#include "support/Mnemonic.h"
#include "support/SettingsFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>

#include <functional>

namespace {

// The callbacks capture the fixture, so a dialog must not outlive it; the tests keep their dialogs
// in local variables, which are gone before the fixture is.
class DisplayDialogTest : public ::testing::Test {
protected:
    // Each call of the store callback appends a record, so the size of the list tells how often
    // the dialog stored.
    std::unique_ptr<ResizeDlg> Dialog(const DisplaySettings& record = DisplaySettings()) {
        return std::make_unique<ResizeDlg>(
            record, [this](const DisplaySettings& r) { stored << r; },
            [this](const QString& text) { messages << text; });
    }
    // The cast gives null for a control of another kind, so the id has to name a line edit.
    QLineEdit* Edit(ResizeDlg& d, int id) { return qobject_cast<QLineEdit*>(d.Control(id)); }
    QList<DisplaySettings> stored;
    QStringList messages;
};

TEST_F(DisplayDialogTest, ShowsTheRecord) {
    auto d = Dialog();
    EXPECT_EQ(d->windowTitle(), "Display Setting");
    auto* combo = qobject_cast<QComboBox*>(d->Control(1000));
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(1), " Linear");
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(qobject_cast<QSlider*>(d->Control(1001))->value(), 100);
    EXPECT_EQ(Edit(*d, 1002)->text(), "1300");
    EXPECT_EQ(Edit(*d, 1005)->text(), "100");
    EXPECT_EQ(Edit(*d, 1024)->text(), "0");
    EXPECT_EQ(Edit(*d, 1018)->text(), "500");

    DisplaySettings wide;
    wide.scalePercent = 250; // above the old trackbar's 100: kept
    wide.resizeMethod = 7;   // not offered: no selection
    // The field shows 15 significant digits, so the tail is rounded: 0.123456789012345678 appears
    // as 0.123456789012346.
    wide.scrollStep = 0.123456789012345678;
    auto e = Dialog(wide);
    EXPECT_EQ(qobject_cast<QSlider*>(e->Control(1001))->value(), 250);
    EXPECT_EQ(qobject_cast<QComboBox*>(e->Control(1000))->currentIndex(), -1);
    EXPECT_EQ(Edit(*e, 1005)->text(), "0.123456789012346");
    // OK with nothing touched must hand back values the controls cannot fully represent: the combo
    // box stands at -1, yet the method stays 7 and is not overwritten by the index.
    qobject_cast<QPushButton*>(e->Control(1))->click();
    EXPECT_EQ(e->Record().scalePercent, 250);
    EXPECT_EQ(e->Record().resizeMethod, 7);
}

TEST_F(DisplayDialogTest, OkReadsStoresAndCloses) {
    auto d = Dialog();
    Edit(*d, 1002)->setText("5");
    Edit(*d, 1005)->setText("0.5");
    qobject_cast<QPushButton*>(d->Control(1))->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].tearThreshold, 5);
    // 0.5 has an exact binary form, so plain equality is enough here.
    EXPECT_EQ(stored[0].scrollStep, 0.5);
    EXPECT_TRUE(messages.isEmpty());
}

// OK reads the controls in a fixed order and stops at the first entry it refuses, but still stores
// the record as far as it got. Here the slider's 80 gets in, 1002 is refused and keeps 1300, and
// the 700 typed into 1018 is not reached.
TEST_F(DisplayDialogTest, ARefusedEntryKeepsTheDialogOpenAndStoresWhatWasRead) {
    auto d = Dialog();
    d->show();
    qobject_cast<QSlider*>(d->Control(1001))->setValue(80);
    // One above the highest value accepted.
    Edit(*d, 1002)->setText("10000001");
    Edit(*d, 1018)->setText("700");
    qobject_cast<QPushButton*>(d->Control(1))->click();
    // A single click reports the refused entry twice, and the comparison pins that count as well
    // as the text.
    EXPECT_EQ(messages, QStringList(2, "Enter an integer between 0 and 10000000."));
    EXPECT_TRUE(d->isVisible());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].scalePercent, 80); // read before the refused entry
    EXPECT_EQ(stored[0].tearThreshold, 1300);
    EXPECT_EQ(stored[0].timerMs, 500);             // after it: not read
    EXPECT_EQ(d->focusWidget(), d->Control(1002)); // the refused entry

    // With 1002 valid again, reading gets as far as 1005. Besides plain words, that field must
    // refuse infinities, NaN and 1e999, which is beyond the range of a double.
    Edit(*d, 1002)->setText("10");
    for (const char* step : {"fast", "inf", "-inf", "nan", "1e999"}) {
        // Messages pile up from click to click, so the list is emptied before each one to count
        // only its own two.
        messages.clear();
        Edit(*d, 1005)->setText(step);
        qobject_cast<QPushButton*>(d->Control(1))->click();
        EXPECT_EQ(messages, QStringList(2, "Enter a number.")) << step;
    }
    messages.clear();
    // 1005 has to be valid again before the reading reaches 1024, which takes whole numbers only
    // and whose message names no range.
    Edit(*d, 1005)->setText("1");
    Edit(*d, 1024)->setText("1.5");
    qobject_cast<QPushButton*>(d->Control(1))->click();
    EXPECT_EQ(messages, QStringList(2, "Enter an integer."));
}

// Changing the combo box reads the other fields into the record at once, which is why 900 is typed
// first. Cancel does not undo that: Record() holds the new values, while the store callback is not
// called.
TEST_F(DisplayDialogTest, ASelectionChangeTakesEffectEvenOnCancel) {
    auto d = Dialog();
    Edit(*d, 1018)->setText("900");
    qobject_cast<QComboBox*>(d->Control(1000))->setCurrentIndex(0);
    qobject_cast<QPushButton*>(d->Control(2))->click();
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(d->Record().resizeMethod, 0);
    EXPECT_EQ(d->Record().timerMs, 900); // read by the selection change
    EXPECT_TRUE(stored.isEmpty());
}

class KeyDialogTest : public ::testing::Test {
protected:
    // Sends the event straight to the given widget, whatever has the real focus, and returns once
    // it has been handled, so the state can be checked on the next line.
    void Press(QWidget* to, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(to, &event);
    }
    QString Caption(CKeyConfig& d, int id) {
        return qobject_cast<QPushButton*>(d.Control(id))->text();
    }
    QString Prompt(CKeyConfig& d) { return qobject_cast<QLineEdit*>(d.Control(1004))->text(); }
    void Click(CKeyConfig& d, int id) { qobject_cast<QPushButton*>(d.Control(id))->click(); }
};

TEST_F(KeyDialogTest, ButtonsShowTheDefaultKeys) {
    CKeyConfig d{KeyDialogState{}};
    EXPECT_EQ(d.windowTitle(), "Key Setting");
    const QStringList expected{"VK_UP",    "VK_DOWN",    "VK_PRIOR",   "VK_NEXT",   "VK_LEFT",
                               "VK_RIGHT", "VK_NUMPAD1", "VK_NUMPAD2", "VK_DELETE", "A",
                               "S",        "Z",          "X",          "Q",         "W"};
    // Paired with the captions by position, not in ascending order: 1012 carries VK_LEFT and 1011
    // carries VK_RIGHT. The same positions index the armed flags, so 1018, the last one, is number
    // 14.
    const int ids[] = {1003, 1005, 1007, 1008, 1012, 1011, 1009, 1010,
                       1013, 1006, 1014, 1015, 1016, 1017, 1018};
    QStringList captions;
    for (int id : ids) captions << Caption(d, id);
    EXPECT_EQ(captions, expected);
}

TEST_F(KeyDialogTest, AnArmedActionTakesTheNextKeyWhereverTheFocusIs) {
    CKeyConfig d{KeyDialogState{}};
    Click(d, 1003);
    EXPECT_EQ(Prompt(d), "Please press a key");
    Press(d.Control(1010), Qt::Key_F5); // another control has the focus
    // Keys are kept as Windows virtual key codes, not Qt's: F5 is 116, and further down Tab is 9
    // and Escape 27.
    EXPECT_EQ(d.State().keys[KeyAction::ScrollUp], 116u);
    EXPECT_EQ(Caption(d, 1003), "VK_F5");
    EXPECT_TRUE(Prompt(d).isEmpty());

    // Arming a second action leaves the first one armed, and one key may serve both. Tab must be
    // captured before it can move the focus.
    Click(d, 1012);
    Click(d, 1011);
    Press(d.Control(1), Qt::Key_Tab); // Tab too, and both take it
    EXPECT_EQ(d.State().keys[KeyAction::PreviousImage], 9u);
    EXPECT_EQ(d.State().keys[KeyAction::NextImage], 9u);
    EXPECT_EQ(Caption(d, 1011), "VK_TAB");
}

// The second click disarms the action but leaves the prompt standing. The next key clears the
// prompt and changes no assignment.
TEST_F(KeyDialogTest, ClickedTwiceItIsDisarmed) {
    CKeyConfig d{KeyDialogState{}};
    Click(d, 1013);
    Click(d, 1013);
    EXPECT_EQ(Prompt(d), "Please press a key");
    Press(&d, Qt::Key_F7);
    EXPECT_EQ(d.State().keys, KeyDialogState{}.keys);
    EXPECT_TRUE(Prompt(d).isEmpty());
}

TEST_F(KeyDialogTest, ArmedActionsStayArmedBetweenOpenings) {
    KeyDialogState state;
    {
        CKeyConfig d(state);
        Click(d, 1018);
        // The armed flags travel in the state, so copying it out before the dialog is destroyed is
        // what carries them to the next opening.
        state = d.State();
    }
    EXPECT_TRUE(state.armed[14]);
    CKeyConfig again(state);
    Press(&again, Qt::Key_Escape); // captured first, then the dialog closes as usual
    EXPECT_EQ(again.State().keys[KeyAction::MoveFolderToPathB], 27u);
    EXPECT_EQ(again.result(), QDialog::Rejected);
}

// The base class provides the settings folder; the bookmarks are written and read back there
// through the same functions the application uses.
class BookmarkDialogTest : public SettingsFolderTest {
protected:
    std::unique_ptr<CBookmarkDlg> Dialog(const BookmarkFields& fields) {
        return std::make_unique<CBookmarkDlg>(fields, [this](const QString& t) { messages << t; });
    }
    void Click(CBookmarkDlg& d, int id) { qobject_cast<QPushButton*>(d.Control(id))->click(); }
    QLineEdit* Edit(CBookmarkDlg& d, int id) { return qobject_cast<QLineEdit*>(d.Control(id)); }
    QStringList messages;
};

TEST_F(BookmarkDialogTest, AddsToTheFileAndTheList) {
    // The double space in the name and the negative offset must both come through unchanged.
    auto d = Dialog({"Book  2", "/book/p2.png", -300});
    EXPECT_EQ(Edit(*d, 1020)->text(), "Book  2");
    EXPECT_EQ(d->List()->topLevelItemCount(), 0);
    EXPECT_EQ(d->List()->headerItem()->text(2), "Position");
    Click(*d, 1022);
    ASSERT_EQ(d->List()->topLevelItemCount(), 1);
    EXPECT_EQ(d->List()->topLevelItem(0)->text(2), "-300");
    EXPECT_EQ(ReadBookmarks().size(), 1);

    // An empty name is refused with a message, and the count in the file stays at 1.
    Edit(*d, 1020)->clear();
    Click(*d, 1022);
    EXPECT_EQ(messages, QStringList{"empty name"});
    EXPECT_EQ(ReadBookmarks().size(), 1);
    EXPECT_TRUE(d->End().fields.name.isEmpty()); // the fields were taken in
}

// The list never shows a row the file does not hold, and Delete never
// takes away another row than the one chosen.
TEST_F(BookmarkDialogTest, NoGhostRows) {
    for (const char* name : {"first", "second", "third"})
        AddBookmark(name, QString("/") + name, 0);
    // The path holds a line break, so adding it must fail in the file and leave the list at its
    // three rows.
    auto d = Dialog({"ghost", "/a\nb", 0});
    Click(*d, 1022); // a path with a line break cannot be stored
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("A name or path with a line break")) << messages[0].toStdString();
    EXPECT_EQ(d->List()->topLevelItemCount(), 3);

    // Changed under the open dialog: "second" goes.
    DeleteBookmark(1, ReadBookmarks().at(1));
    // The file now holds "first" and "third", but the dialog still shows three rows, so row 2 no
    // longer matches an entry at that index. Delete has to notice the difference, remove nothing
    // and load the list afresh.
    d->List()->setCurrentItem(d->List()->topLevelItem(2)); // "third", as shown
    Click(*d, 1023);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].startsWith("bookmark.ini has changed")) << messages[1].toStdString();
    ASSERT_EQ(ReadBookmarks().size(), 2);
    EXPECT_EQ(ReadBookmarks().at(1).name, "third"); // kept
    ASSERT_EQ(d->List()->topLevelItemCount(), 2);   // the file, as it is now
    EXPECT_EQ(d->List()->topLevelItem(1)->text(0), "third");
}

TEST_F(BookmarkDialogTest, LoadsTheChosenRowOrNothing) {
    AddBookmark("a", "/a/p1.png", 10);
    AddBookmark("b", "/b/p1.png", 20);
    AddBookmark("c", "/c/p1.png", 30);
    auto d = Dialog({});
    ASSERT_EQ(d->List()->topLevelItemCount(), 3);
    d->List()->setCurrentItem(d->List()->topLevelItem(1));
    // List and file close up together: once b is gone, index 1 is c in both, and that row is
    // selected anew before loading.
    Click(*d, 1023); // delete b
    EXPECT_EQ(ReadBookmarks().at(1).name, "c");
    d->List()->setCurrentItem(d->List()->topLevelItem(1));
    Click(*d, 1);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(d->End().load);
    EXPECT_EQ(d->End().path, "/c/p1.png");
    EXPECT_EQ(d->End().offset, 30);

    // A newly opened dialog has no row chosen, so OK has nothing to load.
    auto none = Dialog({});
    Click(*none, 1);
    EXPECT_FALSE(none->End().load);

    // Enter on a row of the list loads it, as the default button does.
    auto keyed = Dialog({});
    // The file still holds a and c, so row 0 is a.
    keyed->List()->setCurrentItem(keyed->List()->topLevelItem(0));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(keyed->List(), &enter);
    EXPECT_EQ(keyed->result(), QDialog::Accepted);
    EXPECT_EQ(keyed->End().path, "/a/p1.png");
}

} // namespace

namespace {

TEST_F(BookmarkDialogTest, ReachedByKeyboardAlone) {
    AddBookmark("a", "/a/p1.png", 10);
    auto d = Dialog({"n", "/p", 0});
    d->show();
    // QApplication::focusWidget() reports a widget only while its window is active, and the key
    // helper below relies on it.
    QApplication::setActiveWindow(d.get());
    d->Control(1020)->setFocus();
    // Looks up the focus anew for each key, because Tab moves it. A failed assertion in here
    // leaves only the lambda, not the test.
    auto press = [](int key) {
        QWidget* to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr);
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(to, &event);
    };
    // Three steps lead from the name field to the list, so this also pins the tab order.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d->List());
    press(Qt::Key_Space); // selects the row that has the focus
    press(Qt::Key_Return);
    EXPECT_TRUE(d->End().load);
    EXPECT_EQ(d->End().path, "/a/p1.png");
}

} // namespace

namespace {

// Adds nothing to its base, but the bookmark dialog built below reads its rows from that settings
// folder.
class DialogKeyboardTest : public SettingsFolderTest {};

// Every dialog has a title of its own, and every field a label that leads
// to it by a mnemonic; labels and buttons of different texts never share
// one.
TEST_F(DialogKeyboardTest, EveryDialogIsTitledAndEveryFieldHasALabelWithAMnemonic) {
    // Holds functions rather than dialogs, so each dialog is built in its own round of the loop
    // and destroyed at the end of it.
    const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> dialogs[] = {
        {"display", [] { return std::make_unique<ResizeDlg>(DisplaySettings(), [](const DisplaySettings&) {},
                                                            [](const QString&) {}); }},
        {"keys", [] { return std::make_unique<CKeyConfig>(KeyDialogState{}); }},
        {"bookmarks", [] { return std::make_unique<CBookmarkDlg>(BookmarkFields{"n", "/p", 0}, [](const QString&) {}); }},
        {"paths", [] { return std::make_unique<CPathDlg>(PathRecord(), [](const QString&, QWidget*) { return QString(); }); }},
        {"go to page", [] { return std::make_unique<GoToPageDlg>(1, 10); }},
    };
    for (const auto& [name, make] : dialogs) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QDialog> d = make();
        EXPECT_FALSE(d->windowTitle().isEmpty());
        EXPECT_NE(d->windowTitle(), "Dialog");
        QHash<QChar, QString> owners; // mnemonic: the text that has it
        // Records which text owns a letter. A text without a mnemonic is passed over, and the same
        // text may appear twice, but "&Save" beside "&Size" fails because both claim S.
        auto own = [&](const QString& text) {
            const QChar letter = Mnemonic(text);
            if (letter.isNull()) return;
            EXPECT_TRUE(!owners.contains(letter) || owners[letter] == text)
                << qPrintable(text) << " and " << qPrintable(owners[letter]);
            owners.insert(letter, text);
        };
        QSet<QWidget*> led;
        for (QLabel* label : d->findChildren<QLabel*>()) {
            // A label without a buddy is plain text and leads nowhere, so it needs no mnemonic.
            if (!label->buddy()) continue;
            EXPECT_FALSE(Mnemonic(label->text()).isNull()) << qPrintable(label->text());
            own(label->text());
            led.insert(label->buddy());
        }
        // Buttons go into the same table as the labels, because both answer to the same Alt keys
        // within a dialog.
        for (QAbstractButton* button : d->findChildren<QAbstractButton*>()) own(button->text());
        QList<QWidget*> fields;
        // Read-only edits take no input, and the edit inside a combo box is covered by the box
        // itself, so neither counts as a field.
        for (QLineEdit* edit : d->findChildren<QLineEdit*>())
            if (!edit->isReadOnly() && !qobject_cast<QComboBox*>(edit->parent())) fields << edit;
        for (QComboBox* box : d->findChildren<QComboBox*>()) fields << box;
        for (QSlider* slider : d->findChildren<QSlider*>()) fields << slider;
        for (QTreeWidget* list : d->findChildren<QTreeWidget*>()) fields << list;
        for (QWidget* field : fields) {
            EXPECT_TRUE(led.contains(field)) << qPrintable(field->objectName()) << " has no label";
            // A label's mnemonic is not enough: the field must also be reachable with Tab.
            EXPECT_NE(field->focusPolicy() & Qt::TabFocus, 0) << qPrintable(field->objectName());
        }
    }
}

// A control reached by the keyboard shows that it has the focus: the
// slider of the display settings too.
TEST_F(DialogKeyboardTest, TheFocusedSliderLooksFocused) {
    ResizeDlg d(DisplaySettings(), [](const DisplaySettings&) {}, [](const QString&) {});
    d.show();
    QApplication::setActiveWindow(&d);
    auto* slider = d.findChild<QSlider*>();
    ASSERT_NE(slider, nullptr);
    StartupStyle style; // the application's
    // Set on the slider alone, so the other widgets keep their style.
    slider->setStyle(&style);
    auto* method = d.findChild<QComboBox*>();
    // The focus starts on the combo box, so the first picture shows the slider without it.
    method->setFocus(Qt::TabFocusReason);
    const QImage before = slider->grab().toImage();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // Moving on with a real Tab event matters, since styles may draw the focus mark only after
    // keyboard navigation. Nothing else changes between the two pictures, so a difference comes
    // from the focus.
    QApplication::sendEvent(method, &tab); // the keyboard moves the focus on
    ASSERT_TRUE(slider->hasFocus());
    EXPECT_NE(slider->grab().toImage(), before);
}

} // namespace

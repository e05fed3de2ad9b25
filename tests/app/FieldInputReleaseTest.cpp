// A character key's release reaches a wired field only when it can show something: a line edit
// shows its cursor and starts its blink over on the release as on the press, so a release soon
// after the press is kept from it, and one after the cursor may have blinked is not.
#include "GuiInput.h"
#include "kit/FieldInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

class CountingField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    int releases = 0;

protected:
    void keyReleaseEvent(QKeyEvent* event) override {
        ++releases;
        QLineEdit::keyReleaseEvent(event);
    }
};

// A digit's text; an editing key's as GuiInput gives it.
QString TextOf(int key) {
    return key >= Qt::Key_0 && key <= Qt::Key_9 ? QString(QChar(key)) : QString();
}

TEST(FieldInputRelease, AReleaseReachesTheFieldOnlyWhenTheCursorMayHaveBlinked) {
    const int flash = QApplication::cursorFlashTime();
    auto window = std::make_unique<QWidget>();
    auto* field = new CountingField(window.get());
    auto* other = new QLineEdit(window.get());
    other->move(0, 40);
    bool dirty = false;
    int edits = 0;
    auto* input = new FieldInput(window.get(), "The test window");
    input->TextField(field, &dirty, FieldInput::Marks(dirty), FieldInput::MarksKey(dirty), [&] {
        if (dirty) {
            dirty = false;
            ++edits;
        }
    });
    window->show();
    ASSERT_TRUE(gui::WaitActive(window.get()));
    field->setFocus();
    struct Case {
        const char* what;
        int flashTime; // by the release; 2 ms: half a flash (less a margin) is no time at all
        int pressKey;
        int releaseKey;
        bool reaches;
    };
    const Case cases[] = {
        {"a quick keystroke", 100000, Qt::Key_1, Qt::Key_1, false},
        {"a key held past the blink", 2, Qt::Key_2, Qt::Key_2, true},
        {"the release of another key", 100000, Qt::Key_3, Qt::Key_4, true},
        {"an editing key", 100000, Qt::Key_Backspace, Qt::Key_Backspace, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QApplication::setCursorFlashTime(100000);
        const int before = field->releases;
        gui::KeyPress(field, c.pressKey, {}, TextOf(c.pressKey));
        QApplication::setCursorFlashTime(c.flashTime);
        gui::KeyRelease(field, c.releaseKey, {}, TextOf(c.releaseKey));
        EXPECT_EQ(field->releases - before, c.reaches ? 1 : 0);
        gui::Settle();
        EXPECT_FALSE(dirty);
    }
    // A release in another field than the key was pressed in reaches that field.
    QApplication::setCursorFlashTime(100000);
    gui::KeyPress(field, Qt::Key_5, {}, QStringLiteral("5"));
    other->setFocus();
    const int before = field->releases;
    gui::KeyRelease(field, Qt::Key_5, {}, QStringLiteral("5"));
    EXPECT_EQ(field->releases - before, 1);
    QApplication::setCursorFlashTime(flash);
    EXPECT_EQ(field->text(), QStringLiteral("125"));
    EXPECT_EQ(edits, 5);
}

} // namespace

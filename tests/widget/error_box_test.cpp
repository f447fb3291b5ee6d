// The window system's error box shows the message as it is: markup in it is text, not formatting.

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "IBackend.h"
#include "main_window_fixture.h"

namespace {
struct ShownBox {
    bool found = false;
    QString windowTitle;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    int textWidth = 0;  // the width the label asks for its text
};

// Reads the open error box and presses its OK button.
ShownBox ReadAndCloseErrorBox() {
    ShownBox shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box == nullptr || !box->isVisible())
            continue;
        shown.found = true;
        shown.windowTitle = box->windowTitle();
        shown.icon = box->icon();
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            shown.format = label->textFormat();
            shown.text = label->text();
            shown.textWidth = label->sizeHint().width();
        }
        box->done(QMessageBox::Ok);
    }
    return shown;
}
}  // namespace

TEST_F(MainWindowTest, ErrorBoxShowsMarkupAsPlainText) {
    // No spaces, so the box cannot wrap it.
    const QString message = QStringLiteral("<b>Panel1</b>:&lt;1&gt;<i>colour</i>");
    ShownBox shown;
    QTimer::singleShot(0, [&] { shown = ReadAndCloseErrorBox(); });
    Backend().ShowErrorBox("Ruledchart", message.toStdString());

    ASSERT_TRUE(shown.found) << "no error box was open";
    EXPECT_EQ(shown.windowTitle, QStringLiteral("Ruledchart"));
    EXPECT_EQ(shown.icon, QMessageBox::Critical);
    EXPECT_EQ(shown.format, Qt::PlainText);
    EXPECT_EQ(shown.text, message);
    // Rendered as markup, the tags and entities would take no room and the text would be far shorter.
    const QFontMetrics metrics(QApplication::font("QMessageBox"));
    EXPECT_GE(shown.textWidth, metrics.horizontalAdvance(message)) << "the tags are not shown as text";
}

#include "ui/instantedit.h"

#include "core/instanttext.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

InstantEdit::InstantEdit(QWidget *parent) : QDateTimeEdit(parent), typed_(new QLineEdit(this))
{
    typed_->setObjectName(QStringLiteral("typed"));
    typed_->setFrame(false);
    typed_->setAutoFillBackground(true);
    typed_->hide();
    typed_->installEventFilter(this);
    // An instant set from elsewhere ends the typing: the field shows it.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!accepting_) endTyping();
    });
}

void InstantEdit::startTyping(const QString &text)
{
    typing_ = true;
    typed_->setGeometry(lineEdit()->geometry());
    typed_->setText(text);
    typed_->show();
    // Whoever gives the field the focus gives it to the typed line.
    setFocusProxy(typed_);
    typed_->setFocus(Qt::OtherFocusReason);
}

void InstantEdit::endTyping()
{
    if (!typing_) return;
    const bool hadFocus = typed_->hasFocus();
    typing_ = false;
    setRefused(false);
    setFocusProxy(nullptr);
    typed_->hide();
    if (hadFocus) setFocus(Qt::OtherFocusReason);
}

bool InstantEdit::acceptTyped()
{
    if (!typing_) return true;
    InstantParts p;
    if (ReadInstantText(typed_->text(), p) != InstantRead::Ok) {
        setRefused(true);
        return false;
    }
    accepting_ = true;
    setDateTime(QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second), timeSpec()));
    accepting_ = false;
    endTyping();
    return true;
}

void InstantEdit::setRefused(bool on)
{
    if (refused_ == on) return;
    refused_ = on;
    // Red text on a pale red ground: the field does not hold this text.
    typed_->setStyleSheet(on ? QStringLiteral("QLineEdit { color: rgb(192, 0, 0); background: rgb(255, 224, 224); }")
                             : QString());
}

void InstantEdit::keyPressEvent(QKeyEvent *event)
{
    if (typing_) {
        // Enter from the typed line, passed on when its text was refused:
        // the window's own handling follows.
        event->ignore();
        return;
    }
    const QLineEdit *edit = lineEdit();
    const bool wholeSelected = !edit->text().isEmpty() && edit->selectedText() == edit->text();
    const bool plain = !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    const bool printable = plain && !event->text().isEmpty() && event->text().at(0).isPrint();
    if (wholeSelected && event->matches(QKeySequence::Paste)) {
        startTyping(QApplication::clipboard()->text().trimmed());
        event->accept();
        return;
    }
    if (wholeSelected && printable) {
        startTyping(event->text());
        event->accept();
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

bool InstantEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != typed_) return QDateTimeEdit::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Taken in, then passed on as Enter in any field is.
            acceptTyped();
            return false;
        }
        setRefused(false);  // edited again: no longer the refused text
        return false;
    }
    case QEvent::FocusOut:
        if (typing_ && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) acceptTyped();
        return false;
    default:
        return false;
    }
}

void InstantEdit::resizeEvent(QResizeEvent *event)
{
    QDateTimeEdit::resizeEvent(event);
    if (typing_) typed_->setGeometry(lineEdit()->geometry());
}

void InstantEdit::changeEvent(QEvent *event)
{
    QDateTimeEdit::changeEvent(event);
    // A field switched off is not read: it shows its instant again.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) endTyping();
}

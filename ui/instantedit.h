// A date-time field that also takes a whole instant typed or pasted over
// its selected text ("2003/08/01 00:00:00" or "2003-08-01 00:00:00"), not
// only digits into its date and time parts. Such a text is typed into a
// plain line laid over the field's parts and taken in on Enter or when the
// focus leaves it. A text that is no instant, or an impossible one, stays in
// view, marked as refused, and is not replaced by another instant.
#pragma once

#include <QDateTimeEdit>

class QLineEdit;

class InstantEdit : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit InstantEdit(QWidget *parent = nullptr);

    // Takes in a whole text being typed: true when the field holds a real
    // instant (dateTime() is then that instant), false when its text is
    // refused.
    bool acceptTyped();
    // The field shows a text it refuses.
    bool refused() const { return refused_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startTyping(const QString &text);
    void endTyping();
    void setRefused(bool on);
    QLineEdit *typed_;  // the line a whole text is typed into
    bool typing_ = false;
    bool refused_ = false;
    bool accepting_ = false;  // the field's instant is being set from the typed text
};

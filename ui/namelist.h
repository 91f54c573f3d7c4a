// A live list of the bodies whose names match what is being typed into a
// line edit (a search box or an editable list's text line): the best
// matches of the name ranking (core/namematch.h), refreshed on every
// keystroke, dropped down under the box.
#pragma once

#include "core/namematch.h"

#include <QCompleter>
#include <QLineEdit>
#include <QObject>
#include <QStandardItemModel>

#include <utility>
#include <vector>

class NameList : public QObject {
    Q_OBJECT
public:
    // Names shown at most.
    static constexpr int kShown = 20;

    NameList(QLineEdit *edit, NameScope scope);

    QCompleter *completer() const { return completer_; }
    // The ranking of the text typed last: how many bodies match, and the
    // best of them as listed.
    int64_t count() const { return count_; }
    const std::vector<NameHit> &shown() const { return hits_; }
    // Ranks text anew (as a keystroke does, without showing the list).
    void rank(const QString &text);
    // Whether the last name picked was picked by Enter on the open list:
    // that Enter then reaches the box as well (returnPressed), after the
    // pick. Answers once.
    bool takeEnterPick() { return std::exchange(enterPick_, false); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A name of the list was picked: its place in the ranking (0-based).
    void picked(int place);

private:
    QLineEdit *edit_;
    NameScope scope_;
    QStandardItemModel *model_;
    QCompleter *completer_;
    std::vector<NameHit> hits_;
    int64_t count_ = 0;
    bool enterPick_ = false;
};

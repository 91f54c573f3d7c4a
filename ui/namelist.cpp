#include "ui/namelist.h"

#include <QAbstractItemView>
#include <QKeyEvent>

NameList::NameList(QLineEdit *edit, NameScope scope)
    : QObject(edit),
      edit_(edit),
      scope_(scope),
      model_(new QStandardItemModel(this)),
      completer_(new QCompleter(model_, this))
{
    // The list shows the ranking as it is: the box's text is no prefix
    // filter of the names (433 Eros is listed for "eros").
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer_->setMaxVisibleItems(kShown);
    completer_->setWidget(edit_);
    edit_->setCompleter(completer_);
    // The list follows what is typed (not what the program writes into the
    // box); the line edit shows it after this ranking.
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString &text) {
        enterPick_ = false;
        rank(text);
    });
    // Seen before the completer sees it (filters run newest first).
    completer_->popup()->installEventFilter(this);
    connect(completer_, QOverload<const QModelIndex &>::of(&QCompleter::activated), this,
            [this](const QModelIndex &index) {
                const int place = index.data(Qt::UserRole).toInt();
                if (index.isValid() && place >= 0 && place < int(hits_.size())) emit picked(place);
            });
}

bool NameList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == completer_->popup() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && completer_->popup()->currentIndex().isValid())
            enterPick_ = true;
    }
    return QObject::eventFilter(watched, event);
}

void NameList::rank(const QString &text)
{
    const RankedNames ranked = RankNames(text, scope_, kShown);
    hits_ = ranked.best;
    count_ = ranked.count;
    model_->clear();
    for (size_t k = 0; k < hits_.size(); ++k) {
        auto *item = new QStandardItem(hits_[k].name());
        item->setData(int(k), Qt::UserRole);
        model_->appendRow(item);
    }
}

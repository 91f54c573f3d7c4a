// Window lifetime. A window is created, hidden, the first time it is touched
// (Form<T>::get()); unloading destroys it, and the next touch builds it afresh
// from its design. Closing a window through its frame unloads it unless the
// window handles the close itself (override closeEvent).
#pragma once

#include <QCloseEvent>
#include <QWidget>

template <class T>
class Form {
public:
    // The window, created hidden on first use.
    static T *get()
    {
        if (!s_instance) s_instance = new T();
        return s_instance;
    }
    static bool loaded() { return s_instance != nullptr; }
    // Hides and destroys the window; the next get() builds a fresh one.
    static void unload()
    {
        if (!s_instance) return;
        T *w = s_instance;
        s_instance = nullptr;
        w->hide();
        w->deleteLater();
    }
    // Shows the window without blocking and brings it forward.
    static void showForm()
    {
        T *w = get();
        w->show();
        w->raise();
    }

protected:
    Form() = default;
    ~Form()
    {
        if (s_instance == static_cast<T *>(this)) s_instance = nullptr;
    }

private:
    static inline T *s_instance = nullptr;
};

// Base of every window: a top-level widget whose frame close unloads it.
class FormWindow : public QWidget {
    Q_OBJECT
public:
    explicit FormWindow(const char *name, const QString &caption);

    // Where the window appears when it is shown: where it stands (the
    // default), beside the main window (PlaceOnOpen), or centred over it.
    enum class Opening { WhereItStands, BesideMain, OverMain };
    void setOpening(Opening how) { m_opening = how; }

    // The window's place and size are kept between starts (ui/choices.h):
    // the first showing after start-up puts it where it was, moved wholly
    // onto the screen; each hiding notes where it stands. Off for windows
    // that always open in a place of their own (the splash).
    void setRemembersPlace(bool on) { m_remembers = on; }
    void NotePlace();
    // What the window keeps of its inputs between starts (ui/choices.h),
    // noted whenever it is hidden; by default nothing.
    virtual void NoteChoices() {}

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Called when the frame's close box is used; default: unload the window.
    virtual void unloadSelf() = 0;

private:
    Opening m_opening = Opening::WhereItStands;
    bool m_remembers = true;
};

// Declares the unloadSelf of a window class T.
#define PLAVORIA_FORM(T) \
protected:               \
    void unloadSelf() override { Form<T>::unload(); }

#pragma once
// Windows are single instances reached by name: created on first use,
// destroyed by unloading. Each call site decides whether touching a closed
// window creates it (Forms::get) or is skipped (Forms::loaded).
//
//   Forms::get<frmstart>().label1->setText(...);      // loads when needed
//   if (auto *w = Forms::loaded<frmchildchat>()) ...  // only when loaded
//   Forms::unload<frmstart>();                        // runs its Form_Unload
//
// The private-message windows are the one pool of several instances
// (FormPool).
//
// Ending the program unloads the loaded windows in one fixed order
// (UnloadInOrder). A window takes part by declaring its place in its own
// header; the places are the named constants of core/unloadorder.h:
//
//   static constexpr int kUnloadPlace = UnloadOrder::frmconfig;
//
// A window without a place is left to the end of the program.
//
// A window may be unloaded from inside one of its own handlers (an Exit item,
// a button, a key), and Qt goes on using the menu or button after the handler
// returns. So an unloaded window is hidden, its Form_Unload run and its timers
// stopped at once, but it is destroyed only once the event it handles is
// over. Meanwhile it counts as gone: Forms::isGone says so, and the next get()
// makes a fresh window.
#include "platform/timer.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <climits>
#include <concepts>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace Forms {

// Optional hooks a window class may provide:
//   void Form_Load();     called once after construction by get()
//   void Form_Unload();   called by unload() before the window is destroyed
template <class T>
concept HasLoad = requires(T &t) { t.Form_Load(); };
template <class T>
concept HasUnload = requires(T &t) { t.Form_Unload(); };

template <class T>
concept HasUnloadPlace = requires {
    { T::kUnloadPlace } -> std::convertible_to<int>;
};

namespace detail {
// Every window with a place that has been loaded at least once, by place. An
// entry stays after its window is unloaded: unloading a window that is not
// loaded does nothing.
struct OrderedUnload {
    int place;
    void (*unload)();
};
inline std::vector<OrderedUnload> &unloadOrder()
{
    static std::vector<OrderedUnload> order;
    return order;
}
}  // namespace detail

// Records how something is unloaded at the end of the program, in its place.
// Recording the same place again with the same function does nothing; two
// different things in one place would leave their order to chance, and are
// refused.
inline void EnlistForUnload(int place, void (*unload)())
{
    auto &order = detail::unloadOrder();
    auto it = order.begin();
    while (it != order.end() && it->place < place)
        ++it;
    if (it != order.end() && it->place == place) {
        if (it->unload != unload)
            throw std::logic_error("two windows declare the same unload place");
        return;
    }
    order.insert(it, {place, unload});
}

template <class T>
void unload();

// Unloads everything recorded, in the order of its places. Something loaded
// while this runs is unloaded too when its place is still to come, as it
// would be by a fixed list of unloads.
inline void UnloadInOrder()
{
    int done = INT_MIN;
    for (;;) {
        // The list may grow while a window unloads: look it up afresh.
        const auto &order = detail::unloadOrder();
        const detail::OrderedUnload *next = nullptr;
        for (const auto &entry : order) {
            if (entry.place > done) {
                next = &entry;
                break;
            }
        }
        if (!next)
            return;
        done = next->place;
        void (*unloadIt)() = next->unload;
        unloadIt();
    }
}

namespace detail {
inline constexpr char kUnloadedProperty[] = "corvanthUnloaded";

// Takes an unloaded window out of the program's sight at once and destroys it
// once control is back in an event loop.
inline void retire(QObject *w)
{
    w->setProperty(kUnloadedProperty, true);
    if (w->isWidgetType())
        static_cast<QWidget *>(w)->hide();
    // Nothing of it runs again: its timers would fire into a window that has
    // already unloaded.
    for (platform::Timer *t : w->findChildren<platform::Timer *>())
        t->setEnabled(false);
    for (QTimer *t : w->findChildren<QTimer *>())
        t->stop();
    // A window inside the main window goes with its frame.
    QObject *last = w;
    if (auto *frame = qobject_cast<QMdiSubWindow *>(w->parent()); frame && frame->widget() == w)
        last = frame;
    last->deleteLater();
}
}  // namespace detail

// True when the window is destroyed, or unloaded and waiting to be destroyed:
// what a handler asks after events ran, to learn whether its window is still
// there.
inline bool isGone(const QObject *w)
{
    return !w || w->property(detail::kUnloadedProperty).toBool();
}

// Destroys now the unloaded windows that wait for their handler's event to
// end (and whatever else waits to be deleted). For tests and the end of the
// program, outside every handler.
inline void DestroyUnloaded()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace detail {
template <class T>
QPointer<T> &slot()
{
    static QPointer<T> p;
    return p;
}
template <class T>
bool &loading()
{
    static bool b = false;
    return b;
}
}  // namespace detail

// The window, created (and its Form_Load run) when it is not loaded.
template <class T>
T &get()
{
    auto &p = detail::slot<T>();
    if (!p) {
        T *w = new T();
        p = w;
        if constexpr (HasUnloadPlace<T>)
            EnlistForUnload(T::kUnloadPlace, &unload<T>);
        if constexpr (HasLoad<T>) {
            detail::loading<T>() = true;
            w->Form_Load();
            detail::loading<T>() = false;
        }
        if (!p)  // unloaded during its own load
            throw std::runtime_error("window unloaded while loading");
    }
    return *p;
}

// The window when it is loaded, else nullptr. Never creates it.
template <class T>
T *loaded()
{
    return detail::slot<T>().data();
}

template <class T>
bool isLoaded()
{
    return !detail::slot<T>().isNull();
}

// Unloads the window when it is loaded; does nothing otherwise.
template <class T>
void unload()
{
    auto &p = detail::slot<T>();
    if (!p)
        return;
    T *w = p.data();
    p = nullptr;
    if constexpr (HasUnload<T>)
        w->Form_Unload();
    if constexpr (std::is_base_of_v<QWidget, T>)
        detail::retire(w);
    else
        delete w;  // the connection and other windowless parts have no handlers of their own
}

// A pool of several instances of one window class, by slot number. Slot 0 is
// kept empty, as the program's pool starts with it.
template <class T>
class FormPool {
public:
    // A loaded window at slot n, or nullptr.
    T *at(int n) const
    {
        if (n < 0 || n >= static_cast<int>(m_slots.size()))
            return nullptr;
        return m_slots[n].data();
    }
    int size() const { return static_cast<int>(m_slots.size()); }
    // Puts a new window into the first free slot from 1 on (a closed
    // window's slot is reused) and returns the slot number.
    int create()
    {
        if (m_slots.empty())
            m_slots.resize(1);
        for (int i = 1; i < static_cast<int>(m_slots.size()); ++i) {
            if (m_slots[i].isNull()) {
                m_slots[i] = new T();
                return i;
            }
        }
        m_slots.push_back(QPointer<T>(new T()));
        return static_cast<int>(m_slots.size()) - 1;
    }
    void unload(int n)
    {
        T *w = at(n);
        if (!w)
            return;
        m_slots[n] = nullptr;
        if constexpr (HasUnload<T>)
            w->Form_Unload();
        delete w;
    }
    void unloadAll()
    {
        for (int i = 0; i < size(); ++i)
            unload(i);
    }
    template <class F>
    void forEachLoaded(F f) const
    {
        for (int i = 0; i < size(); ++i)
            if (T *w = at(i))
                f(i, w);
    }
    void reset() { unloadAll(); m_slots.assign(1, QPointer<T>()); }

private:
    std::vector<QPointer<T>> m_slots;
};

}  // namespace Forms

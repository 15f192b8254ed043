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
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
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
        w->hide();
    delete w;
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

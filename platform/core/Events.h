#pragma once
// Events are nullable method closures: an unassigned event does nothing when fired.
// Arguments that a handler may change (cancel flags, texts, rectangles) are declared
// as references in the event type:
//
//     using TRequestEditEvent = Event<TObject*, bool&>;
//     TRequestEditEvent OnRequestEdit;
//     OnRequestEdit = TRequestEditEvent::Bind(form, &TEditForm::CanEdit);  // object + method
//     OnRequestEdit = [](TObject*, bool& can) { can = false; };             // or any callable
//     bool can = true;
//     OnRequestEdit(this, can);   // does nothing while unassigned
//
// Two events compare equal when both are unassigned, or both were bound to the same
// object and method; a lambda closure never equals another closure.
//
// Every assignment to an event moves EventAssignments on, so that a conclusion drawn from
// what events are bound to can be kept until its count changes:
//
//     if (m_checkedAt != EventAssignments::Count()) {        // someone assigned an event
//         m_onlyRepaints = OnChange.IsBoundLike(repaintPath);
//         m_checkedAt = EventAssignments::Count();
//     }

#include <atomic>
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

class TObject;

// The number of event assignments made so far, in any thread. Events are assigned rarely and
// fired often; a cached answer about them is stale once this count moved.
class EventAssignments {
public:
    using TCount = unsigned long;
    static TCount Count() { return s_count.load(std::memory_order_relaxed); }
    // For changes that alter what an event check sees without assigning an event, such as
    // pointing a check at another event.
    static void Note() { s_count.fetch_add(1, std::memory_order_relaxed); }

private:
    static std::atomic<TCount> s_count;
};

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() noexcept {}
    Event(std::nullptr_t) noexcept {}
    Event(const Event& other) { CopyFrom(other); }
    Event(Event&& other) noexcept { MoveFrom(std::move(other)); }
    ~Event() { Reset(); }
    template <typename F,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Event> && std::is_invocable_v<F&, Args...>>>
    Event(F&& handler)
    {
        new (&m_handler) Handler(std::forward<F>(handler));
        m_kind = TKind::Handler;
    }

    // Binds an object and one of its methods, the way the form designer wires handlers.
    // The method is kept in the event itself, not in a closure: a closure of object and method
    // outgrows std::function's own space, and every copy of the event would allocate (each
    // plot object keeps copies of its manager's).
    template <typename Obj, typename Method>
    static Event Bind(Obj* object, Method method)
    {
        static_assert(sizeof(Method) <= kMethodSize && std::is_trivially_copyable_v<Method>,
                      "a member-function pointer fits the event's method bytes");
        Event e;
        e.m_bound.Invoke = &InvokeBound<Obj, Method>;
        std::memcpy(e.m_bound.Method, &method, sizeof(Method));
        e.m_kind = TKind::Bound;
        e.m_data = object;
        return e;
    }

    bool Assigned() const { return m_kind == TKind::Bound || (m_kind == TKind::Handler && m_handler); }
    explicit operator bool() const { return Assigned(); }

    // Calls the handler when one is assigned; does nothing otherwise.
    void operator()(Args... args) const
    {
        if (m_kind == TKind::Bound)
            m_bound.Invoke(m_data, m_bound.Method, std::forward<Args>(args)...);
        else if (m_kind == TKind::Handler && m_handler)
            m_handler(std::forward<Args>(args)...);
    }

    // Assignments are counted (EventAssignments); construction is not, as a new event
    // changes no binding anyone has looked at.
    Event& operator=(const Event& other)
    {
        if (this != &other) {
            Reset();
            CopyFrom(other);
        }
        EventAssignments::Note();
        return *this;
    }
    Event& operator=(Event&& other) noexcept
    {
        if (this != &other) {
            Reset();
            MoveFrom(std::move(other));
        }
        EventAssignments::Note();
        return *this;
    }
    Event& operator=(std::nullptr_t)
    {
        *this = Event();
        return *this;
    }

    // The object a bound method belongs to; nullptr for lambdas and unassigned events.
    const void* Data() const { return m_data; }

    // The same as `*this == bound` for an event `bound` made by Bind, in fewer steps.
    bool IsBoundLike(const Event& bound) const { return SameBinding(bound); }

    friend bool operator==(const Event& a, const Event& b)
    {
        if (!a.Assigned() || !b.Assigned())
            return !a.Assigned() && !b.Assigned();
        return a.SameBinding(b);
    }

private:
    // Itanium's member-function pointers are two words, whatever the class.
    static constexpr std::size_t kMethodSize = 2 * sizeof(void*);
    using Invoker = void (*)(const void* target, const unsigned char* method, Args... args);
    enum class TKind : unsigned char { None, Bound, Handler };
    struct TBound {
        Invoker Invoke;
        alignas(void*) unsigned char Method[kMethodSize];
    };

    // Out of line: inlined where the event is fired, g++ follows the method's bytes into a
    // virtual call it cannot rule out and warns of reading a vtable the object has not.
    template <typename Obj, typename Method>
    [[gnu::noinline]] static void InvokeBound(const void* target, const unsigned char* bytes, Args... args)
    {
        Method method;
        std::memcpy(&method, bytes, sizeof(Method));
        (static_cast<Obj*>(const_cast<void*>(target))->*method)(std::forward<Args>(args)...);
    }
    bool SameBinding(const Event& other) const
    {
        return m_kind == TKind::Bound && other.m_kind == TKind::Bound && m_data == other.m_data &&
               std::memcmp(m_bound.Method, other.m_bound.Method, kMethodSize) == 0;
    }
    void CopyFrom(const Event& other)
    {
        if (other.m_kind == TKind::Handler)
            new (&m_handler) Handler(other.m_handler);
        else if (other.m_kind == TKind::Bound)
            m_bound = other.m_bound;
        m_kind = other.m_kind;
        m_data = other.m_data;
    }
    void MoveFrom(Event&& other) noexcept
    {
        if (other.m_kind == TKind::Handler)
            new (&m_handler) Handler(std::move(other.m_handler));
        else if (other.m_kind == TKind::Bound)
            m_bound = other.m_bound;
        m_kind = other.m_kind;
        m_data = other.m_data;
    }
    void Reset() noexcept
    {
        if (m_kind == TKind::Handler)
            m_handler.~Handler();
        m_kind = TKind::None;
        m_data = nullptr;
    }

    // A lambda or other callable, or a bound method (m_kind tells which, if any).
    union {
        Handler m_handler;
        TBound m_bound;
    };
    TKind m_kind = TKind::None;
    const void* m_data = nullptr;
};

using TNotifyEvent = Event<TObject*>;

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

    Event() = default;
    Event(std::nullptr_t) {}
    Event(const Event&) = default;
    Event(Event&&) noexcept = default;
    ~Event() = default;
    template <typename F,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Event> && std::is_invocable_v<F&, Args...>>>
    Event(F&& handler) : m_handler(std::forward<F>(handler))
    {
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
        e.m_invoke = &InvokeBound<Obj, Method>;
        std::memcpy(e.m_method, &method, sizeof(Method));
        e.m_data = object;
        return e;
    }

    bool Assigned() const { return m_invoke || m_handler; }
    explicit operator bool() const { return Assigned(); }

    // Calls the handler when one is assigned; does nothing otherwise.
    void operator()(Args... args) const
    {
        if (m_invoke)
            m_invoke(m_data, m_method, std::forward<Args>(args)...);
        else if (m_handler)
            m_handler(std::forward<Args>(args)...);
    }

    // Assignments are counted (EventAssignments); construction is not, as a new event
    // changes no binding anyone has looked at.
    Event& operator=(const Event& other)
    {
        m_handler = other.m_handler;
        CopyBinding(other);
        EventAssignments::Note();
        return *this;
    }
    Event& operator=(Event&& other) noexcept
    {
        m_handler = std::move(other.m_handler);
        CopyBinding(other);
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
        return m_invoke && other.m_invoke && m_data == other.m_data &&
               std::memcmp(m_method, other.m_method, kMethodSize) == 0;
    }
    void CopyBinding(const Event& other)
    {
        m_invoke = other.m_invoke;
        std::memcpy(m_method, other.m_method, kMethodSize);
        m_data = other.m_data;
    }

    // A lambda or other callable; empty for a bound method, which m_invoke calls instead.
    Handler m_handler;
    Invoker m_invoke = nullptr;
    alignas(void*) unsigned char m_method[kMethodSize] = {};
    const void* m_data = nullptr;
};

using TNotifyEvent = Event<TObject*>;

#pragma once
// The game's event bus: per-frame work and login notices fan out to every component that has
// registered a handler for a key. Static and alive for the whole run; components register in
// OnEnable and remove in OnDisable, the frame loop and the platform bridge raise the events.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <type_traits>

namespace game {

class MyEvents {
 public:
  enum class EventKey : std::int32_t {
    OnLoginButton_Clicked = 0,
    OnGameWorldTimeUpdate = 1,
    OnRoleUpdate = 2,
    OnRoleFixedUpdate = 3,
    OnUIUpdate = 4,
    OnLoginSuccess = 5,
    OnLogout = 6,
  };

  class Value;
  // What a handler receives; callers pass a stack array or a braced list, never a heap copy.
  using Objs = std::span<const Value>;

  // One loosely typed payload element: a boxed number or a reference to an object. Trivially
  // copyable so a payload is a plain array; reading it as the wrong kind throws.
  class Value {
   public:
    enum class Kind : std::uint8_t { Float, Int, Bool, Object };

    Value(float number) : _kind(Kind::Float), _float(number) {}
    Value(std::int32_t number) : _kind(Kind::Int), _int(number) {}
    Value(bool flag) : _kind(Kind::Bool), _bool(flag) {}
    template <class T>
    Value(T* object) : _kind(Kind::Object), _object(const_cast<std::remove_cv_t<T>*>(object)), _type(TypeOf<T>()) {}
    // A double would convert to float, int and bool alike; say which one is meant.
    Value(double) = delete;

    Kind GetKind() const { return _kind; }
    // Inline: every update handler reads its time step through AsFloat.
    float AsFloat() const {
      if (_kind != Kind::Float) ThrowNotA("float");
      return _float;
    }
    std::int32_t AsInt() const {
      if (_kind != Kind::Int) ThrowNotA("int");
      return _int;
    }
    bool AsBool() const {
      if (_kind != Kind::Bool) ThrowNotA("bool");
      return _bool;
    }
    // The object, or an exception when the value holds something else or another type.
    template <class T>
    T* AsObject() const {
      CheckObject(TypeOf<T>());
      return static_cast<T*>(_object);
    }

   private:
    using TypeId = const void*;
    // The address of one static per type tells object types apart without RTTI.
    template <class T>
    static TypeId TypeOf() {
      return TypeTag<std::remove_cv_t<T>>();
    }
    template <class T>
    static TypeId TypeTag() {
      static const char tag = 0;
      return &tag;
    }
    void CheckObject(TypeId type) const;
    [[noreturn]] static void ThrowNotA(const char* kind);

    Kind _kind;
    union {
      float _float;
      std::int32_t _int;
      bool _bool;
      void* _object;
    };
    TypeId _type = nullptr;
  };

  // A handler: an owner and one of its operations. Two handlers are equal when both match, so a
  // component removes its handler by binding again instead of keeping the registered one.
  class CommonEvent {
   public:
    using Thunk = void (*)(void* owner, Objs objs);

    // Raw form: `thunk` is called with `owner`; the thunk's address names the operation.
    CommonEvent(void* owner, Thunk thunk) : _owner(owner), _thunk(thunk) {}

    // CommonEvent::Bind<&Joystick_UI::OnUIUpdate>(this)
    template <auto Method, class Owner>
    static CommonEvent Bind(Owner* owner) {
      using Class = typename MethodTraits<decltype(Method)>::Class;
      static_assert(std::is_base_of_v<Class, Owner>, "the owner must have the bound operation");
      Class* self = owner;
      return CommonEvent(const_cast<void*>(static_cast<const void*>(self)), &CallMethod<Method>);
    }
    // CommonEvent::Bind<&OnLoginSuccess>() for a free or static function.
    template <void (*Function)(Objs)>
    static CommonEvent Bind() {
      return CommonEvent(nullptr, &CallFunction<Function>);
    }

    void operator()(Objs objs) const { _thunk(_owner, objs); }
    // Mixes owner and operation, so equal handlers hash alike.
    std::uint64_t Hash() const {
      const auto owner = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(_owner));
      const auto thunk = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(_thunk));
      return owner * 0x9E3779B97F4A7C15ull ^ thunk * 0xC2B2AE3D27D4EB4Full;
    }
    friend bool operator==(const CommonEvent&, const CommonEvent&) = default;

   private:
    template <class M>
    struct MethodTraits;
    template <class C>
    struct MethodTraits<void (C::*)(Objs)> {
      using Class = C;
    };
    template <class C>
    struct MethodTraits<void (C::*)(Objs) const> {
      using Class = const C;
    };

    template <auto Method>
    static void CallMethod(void* owner, Objs objs) {
      using Class = typename MethodTraits<decltype(Method)>::Class;
      (static_cast<Class*>(owner)->*Method)(objs);
    }
    template <void (*Function)(Objs)>
    static void CallFunction(void*, Objs objs) {
      Function(objs);
    }

    void* _owner;
    Thunk _thunk;
  };

  MyEvents() = delete;

  // Appends `e` to the key's list; an equal handler registered twice runs twice.
  static void Regist(EventKey key, CommonEvent e);
  // Makes room for `handlers` handlers of the key, so registering up to that many allocates
  // nothing. Registers nothing: the key stays unknown to Remove until a handler comes.
  static void Reserve(EventKey key, std::size_t handlers);
  // Removes the last entry equal to `e` in amortised constant time; throws "try remove not contains event" when nothing
  // was ever registered for `key`, and does nothing when `e` is simply not in the list.
  static void Remove(EventKey key, CommonEvent e);
  // Runs the handlers that were in the key's list when the call began, in order. Handlers added
  // meanwhile wait for the next call; handlers removed meanwhile still run if they had not yet.
  // An exception from a handler ends the call and propagates.
  static void Call(EventKey key, Objs objs = {});
  static void Call(EventKey key, std::initializer_list<Value> objs) { Call(key, Objs(objs.begin(), objs.size())); }

  // The update events carry exactly one float, the time step; throws "objs length not 1".
  static float SingleFloat(Objs objs) {
    if (objs.size() != 1) ThrowLengthNotOne();
    return objs[0].AsFloat();
  }

  // Forgets every key and handler, so each test starts from a fresh program state. Refuses
  // while a call is running.
  static void ResetForTests();

 private:
  struct Entry;
  class EntryMoves;
  class HandlerIndex;
  struct KeyList;
  struct Table;
  class CallScope;

  static Table& TheTable();
  // Null when nothing was ever registered for `key`.
  static KeyList* Find(EventKey key);
  static void CompactIfSparse(KeyList& list);
  [[noreturn]] static void ThrowLengthNotOne();
};

}  // namespace game

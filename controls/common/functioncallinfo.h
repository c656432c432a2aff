// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_COMMON_FUNCTIONCALLINFO_H
#define CONTROLS_COMMON_FUNCTIONCALLINFO_H

// A packaged call: a target object, one of its member functions and copies
// of the arguments, to be run later, usually on another thread.  Call
// objects travel as std::shared_ptr: the poster and the thread that runs
// the call each hold a reference, so neither can free it under the other
// (a waiter that timed out may still read the result later, or drop it).
//
//   auto call = MakeCall(voice, &CVoice::SetRate, 5L);        // Fn1
//   thread.PostToThread(call);
//   auto get = MakeCallRtn(voice, &CVoice::GetRate);          // Fn0Rtn<long>
//   if (thread.ExecuteInThread(get, 60000) == WaitResult::kRan) use(get->Result());

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace ctlcommon {

class CFunctionCallInfo {
 public:
  virtual ~CFunctionCallInfo() = default;
  // Performs the call on the current thread.
  virtual void Invoke() = 0;
};

using CallPtr = std::shared_ptr<CFunctionCallInfo>;

// Holds the target object.
template <class C>
class CFunctionCallInfoT : public CFunctionCallInfo {
 public:
  explicit CFunctionCallInfoT(C* target) : target_(target) {}
  C* Target() const { return target_; }

 protected:
  C* target_;
};

// A member returning nothing, with its arguments kept by value.
template <class C, class... A>
class CFunctionCallInfoFn : public CFunctionCallInfoT<C> {
 public:
  using Member = void (C::*)(A...);
  CFunctionCallInfoFn(C* target, Member member, std::decay_t<A>... args)
      : CFunctionCallInfoT<C>(target), member_(member), args_(std::move(args)...) {}
  void Invoke() override {
    std::apply([this](auto&... a) { (this->target_->*member_)(a...); }, args_);
  }

 private:
  Member member_;
  std::tuple<std::decay_t<A>...> args_;
};

template <class C> using CFunctionCallInfoFn0 = CFunctionCallInfoFn<C>;
template <class C, class A1> using CFunctionCallInfoFn1 = CFunctionCallInfoFn<C, A1>;
template <class C, class A1, class A2> using CFunctionCallInfoFn2 = CFunctionCallInfoFn<C, A1, A2>;
template <class C, class A1, class A2, class A3>
using CFunctionCallInfoFn3 = CFunctionCallInfoFn<C, A1, A2, A3>;
template <class C, class A1, class A2, class A3, class A4>
using CFunctionCallInfoFn4 = CFunctionCallInfoFn<C, A1, A2, A3, A4>;
template <class C, class A1, class A2, class A3, class A4, class A5>
using CFunctionCallInfoFn5 = CFunctionCallInfoFn<C, A1, A2, A3, A4, A5>;

// Holds the result the poster reads once the call has run.
template <class R>
class CFunctionCallInfoRtn : public CFunctionCallInfo {
 public:
  const R& Result() const { return result_; }

 protected:
  R result_{};
};

template <class C, class R>
class CFunctionCallInfoRtnT : public CFunctionCallInfoRtn<R> {
 public:
  explicit CFunctionCallInfoRtnT(C* target) : target_(target) {}
  C* Target() const { return target_; }

 protected:
  C* target_;
};

// A member returning R; Invoke stores the return value in the result.
template <class C, class R, class... A>
class CFunctionCallInfoFnRtn : public CFunctionCallInfoRtnT<C, R> {
 public:
  using Member = R (C::*)(A...);
  CFunctionCallInfoFnRtn(C* target, Member member, std::decay_t<A>... args)
      : CFunctionCallInfoRtnT<C, R>(target), member_(member), args_(std::move(args)...) {}
  void Invoke() override {
    this->result_ =
        std::apply([this](auto&... a) { return (this->target_->*member_)(a...); }, args_);
  }

 private:
  Member member_;
  std::tuple<std::decay_t<A>...> args_;
};

template <class C, class R> using CFunctionCallInfoFn0Rtn = CFunctionCallInfoFnRtn<C, R>;
template <class C, class R, class A1>
using CFunctionCallInfoFn1Rtn = CFunctionCallInfoFnRtn<C, R, A1>;
template <class C, class R, class A1, class A2>
using CFunctionCallInfoFn2Rtn = CFunctionCallInfoFnRtn<C, R, A1, A2>;
template <class C, class R, class A1, class A2, class A3>
using CFunctionCallInfoFn3Rtn = CFunctionCallInfoFnRtn<C, R, A1, A2, A3>;
template <class C, class R, class A1, class A2, class A3, class A4>
using CFunctionCallInfoFn4Rtn = CFunctionCallInfoFnRtn<C, R, A1, A2, A3, A4>;

// A call of any callable (used where no member function fits, such as a
// completion carried by another call).
class CFunctionCallInfoFunc : public CFunctionCallInfo {
 public:
  explicit CFunctionCallInfoFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
  void Invoke() override {
    if (fn_) fn_();
  }

 private:
  std::function<void()> fn_;
};

template <class C, class... A, class... V>
std::shared_ptr<CFunctionCallInfoFn<C, A...>> MakeCall(C* target, void (C::*member)(A...),
                                                       V&&... values) {
  return std::make_shared<CFunctionCallInfoFn<C, A...>>(target, member, std::forward<V>(values)...);
}

template <class C, class R, class... A, class... V>
std::shared_ptr<CFunctionCallInfoFnRtn<C, R, A...>> MakeCallRtn(C* target, R (C::*member)(A...),
                                                                V&&... values) {
  return std::make_shared<CFunctionCallInfoFnRtn<C, R, A...>>(target, member,
                                                              std::forward<V>(values)...);
}

inline CallPtr MakeFuncCall(std::function<void()> fn) {
  return std::make_shared<CFunctionCallInfoFunc>(std::move(fn));
}

}  // namespace ctlcommon

#endif  // CONTROLS_COMMON_FUNCTIONCALLINFO_H

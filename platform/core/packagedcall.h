// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_CORE_PACKAGEDCALL_H
#define PLATFORM_CORE_PACKAGEDCALL_H

// A packaged call: a target object, one of its member functions and copies
// of the arguments, to be run later, usually on another thread.  Call
// objects travel as std::shared_ptr: the poster and the thread that runs
// the call each hold a reference, so neither can free it under the other
// (a waiter that timed out may still read the result later, or drop it).
//
//   auto call = MakeCall(voice, &CVoice::SetRate, 5L);
//   thread.PostToThread(call);
//   auto get = MakeCallRtn(voice, &CVoice::GetRate);
//   if (thread.ExecuteInThread(get, 60000) == WaitResult::kRan) use(get->Result());

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace zt {

class PackagedCall {
 public:
  virtual ~PackagedCall() = default;
  // Performs the call on the current thread.
  virtual void Invoke() = 0;
};

using CallPtr = std::shared_ptr<PackagedCall>;

// Holds the target object.
template <class C>
class TargetCall : public PackagedCall {
 public:
  explicit TargetCall(C* target) : target_(target) {}
  C* Target() const { return target_; }

 protected:
  C* target_;
};

// A member returning nothing, with its arguments kept by value.
template <class C, class... A>
class MemberCall : public TargetCall<C> {
 public:
  using Member = void (C::*)(A...);
  MemberCall(C* target, Member member, std::decay_t<A>... args)
      : TargetCall<C>(target), member_(member), args_(std::move(args)...) {}
  void Invoke() override {
    std::apply([this](auto&... a) { (this->target_->*member_)(a...); }, args_);
  }

 private:
  Member member_;
  std::tuple<std::decay_t<A>...> args_;
};

// Holds the result the poster reads once the call has run.
template <class R>
class ResultCall : public PackagedCall {
 public:
  const R& Result() const { return result_; }

 protected:
  R result_{};
};

template <class C, class R>
class TargetResultCall : public ResultCall<R> {
 public:
  explicit TargetResultCall(C* target) : target_(target) {}
  C* Target() const { return target_; }

 protected:
  C* target_;
};

// A member returning R; Invoke stores the return value in the result.
template <class C, class R, class... A>
class MemberResultCall : public TargetResultCall<C, R> {
 public:
  using Member = R (C::*)(A...);
  MemberResultCall(C* target, Member member, std::decay_t<A>... args)
      : TargetResultCall<C, R>(target), member_(member), args_(std::move(args)...) {}
  void Invoke() override {
    this->result_ =
        std::apply([this](auto&... a) { return (this->target_->*member_)(a...); }, args_);
  }

 private:
  Member member_;
  std::tuple<std::decay_t<A>...> args_;
};

// A call of any callable (used where no member function fits, such as a
// completion carried by another call).
class FunctionCall : public PackagedCall {
 public:
  explicit FunctionCall(std::function<void()> fn) : fn_(std::move(fn)) {}
  void Invoke() override {
    if (fn_) fn_();
  }

 private:
  std::function<void()> fn_;
};

template <class C, class... A, class... V>
std::shared_ptr<MemberCall<C, A...>> MakeCall(C* target, void (C::*member)(A...), V&&... values) {
  return std::make_shared<MemberCall<C, A...>>(target, member, std::forward<V>(values)...);
}

template <class C, class R, class... A, class... V>
std::shared_ptr<MemberResultCall<C, R, A...>> MakeCallRtn(C* target, R (C::*member)(A...),
                                                          V&&... values) {
  return std::make_shared<MemberResultCall<C, R, A...>>(target, member,
                                                        std::forward<V>(values)...);
}

inline CallPtr MakeFuncCall(std::function<void()> fn) {
  return std::make_shared<FunctionCall>(std::move(fn));
}

}  // namespace zt

#endif  // PLATFORM_CORE_PACKAGEDCALL_H

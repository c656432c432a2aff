// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_COMMON_FUNCTIONCALLINFO_H
#define CONTROLS_COMMON_FUNCTIONCALLINFO_H

// The controls' names for the packaged calls of platform/core
// (packagedcall.h), where they live.

#include "platform/core/packagedcall.h"

namespace ctlcommon {

using CFunctionCallInfo = zt::PackagedCall;
using zt::CallPtr;
template <class C> using CFunctionCallInfoT = zt::TargetCall<C>;
template <class C, class... A> using CFunctionCallInfoFn = zt::MemberCall<C, A...>;
// The numbered forms fix the argument count, and the number leaves out C and R. They are plain
// aliases, so CFunctionCallInfoFn2<C, int, bool> and CFunctionCallInfoFn<C, int, bool> are one
// type, zt::MemberCall<C, int, bool>; overloads that differ only in which name they use would
// clash. An alias template cannot be specialized either; that has to be done on the zt template.
template <class C> using CFunctionCallInfoFn0 = zt::MemberCall<C>;
template <class C, class A1> using CFunctionCallInfoFn1 = zt::MemberCall<C, A1>;
template <class C, class A1, class A2> using CFunctionCallInfoFn2 = zt::MemberCall<C, A1, A2>;
template <class C, class A1, class A2, class A3>
using CFunctionCallInfoFn3 = zt::MemberCall<C, A1, A2, A3>;
template <class C, class A1, class A2, class A3, class A4>
using CFunctionCallInfoFn4 = zt::MemberCall<C, A1, A2, A3, A4>;
template <class C, class A1, class A2, class A3, class A4, class A5>
using CFunctionCallInfoFn5 = zt::MemberCall<C, A1, A2, A3, A4, A5>;
template <class R> using CFunctionCallInfoRtn = zt::ResultCall<R>;
template <class C, class R> using CFunctionCallInfoRtnT = zt::TargetResultCall<C, R>;
// The result type comes second, ahead of the arguments: CFunctionCallInfoFnRtn<C, bool, int>
// returns bool and takes an int. The numbered result forms below stop at four arguments, so a call
// with five uses this one.
template <class C, class R, class... A>
using CFunctionCallInfoFnRtn = zt::MemberResultCall<C, R, A...>;
template <class C, class R> using CFunctionCallInfoFn0Rtn = zt::MemberResultCall<C, R>;
template <class C, class R, class A1>
using CFunctionCallInfoFn1Rtn = zt::MemberResultCall<C, R, A1>;
template <class C, class R, class A1, class A2>
using CFunctionCallInfoFn2Rtn = zt::MemberResultCall<C, R, A1, A2>;
template <class C, class R, class A1, class A2, class A3>
using CFunctionCallInfoFn3Rtn = zt::MemberResultCall<C, R, A1, A2, A3>;
template <class C, class R, class A1, class A2, class A3, class A4>
using CFunctionCallInfoFn4Rtn = zt::MemberResultCall<C, R, A1, A2, A3, A4>;
using CFunctionCallInfoFunc = zt::FunctionCall;
using zt::MakeCall;
using zt::MakeCallRtn;
using zt::MakeFuncCall;

}  // namespace ctlcommon

#endif  // CONTROLS_COMMON_FUNCTIONCALLINFO_H

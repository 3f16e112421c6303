// Floating-point arithmetic and functions (IEEE single precision; each
// result is computed in double precision and converted). A result that is
// not a number is a domain error (64, nothing written); a result that
// overflows to infinity sets SM181 and writes nothing.

#include "sim/ExecData.h"

#include <cmath>

namespace sim {

using namespace data;

namespace {

enum class EnumRealFlags { ZeroAndOverflow, ZeroOnly, None };

// Checks and stores a computed result into the operand at `target`.
uint8_t StoreReal(CExecUCode& x, const uint8_t* target, double exact, EnumRealFlags flags)
{
    CPLCElems& elems = x.Elems();
    if (flags == EnumRealFlags::ZeroAndOverflow)
        Flag(elems, k_nSMCarry, false);
    if (flags != EnumRealFlags::None)
        Flag(elems, k_nSMZero, false);
    const float r = static_cast<float>(exact);
    if (std::isnan(r))
        return RUNERR_OPERAND_VALUE;
    if (flags == EnumRealFlags::ZeroAndOverflow && std::isinf(r)) {
        Flag(elems, k_nSMCarry, true);
        return STATUS_OK;
    }
    if (flags != EnumRealFlags::None)
        Flag(elems, k_nSMZero, r == 0.0f);
    return Access<float>::Save(x, target, r);
}

// Two operands and a target; `check` answers a status for a bad domain
// before anything is computed.
template <class F, class C> uint8_t RealBinary(CExecUCode& x, EXC_ENV* e, C check, F f)
{
    if (!On(e))
        return STATUS_OK;
    const uint8_t* first = e->ip + k_nFirst;
    float a;
    float b;
    if (uint8_t status = GetPair(x, first, a, b))
        return status;
    if (uint8_t status = check(a, b))
        return status;
    return StoreReal(x, first + 2 * k_nWide, f(static_cast<double>(a), static_cast<double>(b)),
                     EnumRealFlags::ZeroAndOverflow);
}

template <class F, class C> uint8_t RealUnary(CExecUCode& x, EXC_ENV* e, EnumRealFlags flags, C check, F f)
{
    if (!On(e))
        return STATUS_OK;
    const uint8_t* first = e->ip + k_nFirst;
    float a;
    if (uint8_t status = Access<float>::Get(x, first, a))
        return status;
    if (uint8_t status = check(a))
        return status;
    return StoreReal(x, first + k_nWide, f(static_cast<double>(a)), flags);
}

constexpr auto k_anyPair = [](float, float) -> uint8_t { return 0; };
constexpr auto k_any = [](float) -> uint8_t { return 0; };

// x^y is defined for x = 0 only with y > 0, and for x < 0 only with a
// whole exponent of the 16-bit range.
uint8_t PowerDomain(float base, float exponent)
{
    if (base == 0.0f && exponent <= 0.0f)
        return RUNERR_OPERAND_VALUE;
    if (base < 0.0f) {
        const bool whole = exponent >= -32768.0f && exponent <= 32767.0f && exponent == std::trunc(exponent);
        if (!whole)
            return RUNERR_OPERAND_VALUE;
    }
    return 0;
}

} // namespace

uint8_t CExecUCode::f_CI_RADD(EXC_ENV* e)
{
    return RealBinary(*this, e, k_anyPair, [](double a, double b) { return a + b; });
}

uint8_t CExecUCode::f_CI_RSUB(EXC_ENV* e)
{
    return RealBinary(*this, e, k_anyPair, [](double a, double b) { return a - b; });
}

uint8_t CExecUCode::f_CI_RMUL(EXC_ENV* e)
{
    return RealBinary(*this, e, k_anyPair, [](double a, double b) { return a * b; });
}

uint8_t CExecUCode::f_CI_RDIV(EXC_ENV* e)
{
    return RealBinary(
        *this, e, [](float, float b) -> uint8_t { return b == 0.0f ? RUNERR_DIVISION : 0; },
        [](double a, double b) { return a / b; });
}

uint8_t CExecUCode::f_CI_POWER(EXC_ENV* e)
{
    return RealBinary(*this, e, &PowerDomain, [](double a, double b) { return std::pow(a, b); });
}

uint8_t CExecUCode::f_CI_RSQT(EXC_ENV* e)
{
    return RealUnary(
        *this, e, EnumRealFlags::ZeroOnly, [](float a) -> uint8_t { return a < 0.0f ? RUNERR_OPERAND_VALUE : 0; },
        [](double a) { return std::sqrt(a); });
}

uint8_t CExecUCode::f_CI_SIN(EXC_ENV* e)
{
    return RealUnary(*this, e, EnumRealFlags::ZeroOnly, k_any, [](double a) { return std::sin(a); });
}

uint8_t CExecUCode::f_CI_COS(EXC_ENV* e)
{
    return RealUnary(*this, e, EnumRealFlags::ZeroOnly, k_any, [](double a) { return std::cos(a); });
}

uint8_t CExecUCode::f_CI_TAN(EXC_ENV* e)
{
    return RealUnary(*this, e, EnumRealFlags::ZeroAndOverflow, k_any, [](double a) { return std::tan(a); });
}

uint8_t CExecUCode::f_CI_LN(EXC_ENV* e)
{
    return RealUnary(
        *this, e, EnumRealFlags::ZeroAndOverflow,
        [](float a) -> uint8_t { return a <= 0.0f ? RUNERR_OPERAND_VALUE : 0; }, [](double a) { return std::log(a); });
}

uint8_t CExecUCode::f_CI_EXP(EXC_ENV* e)
{
    return RealUnary(*this, e, EnumRealFlags::ZeroAndOverflow, k_any, [](double a) { return std::exp(a); });
}

uint8_t CExecUCode::f_CI_RNEG(EXC_ENV* e)
{
    return RealUnary(*this, e, EnumRealFlags::None, k_any, [](double a) { return -a; });
}

uint8_t CExecUCode::f_CI_RVABS(EXC_ENV* e)
{
    return RealUnary(*this, e, EnumRealFlags::None, k_any, [](double a) { return std::fabs(a); });
}

} // namespace sim

/*
 * Evaluates the precession angles as nested polynomials, and their long-term corrections as power
 * series with separate coefficient sets for past and future. The functions keep no state and do
 * not add the corrections to the angles or test the range of tau; both are left to the caller. The
 * polynomials work in centuries, the corrections directly in millennia. The double versions wrap
 * the extended ones, so both share one set of coefficients.
 */
#include "engine/precession.h"

#include <array>
#include <cstddef>

namespace {

// Horner evaluation of c[0] + c[1] x + ... + c[N-1] x^(N-1).
template <std::size_t N>
Ext Horner(const std::array<Ext, N>& c, Ext x) {
  // Runs from the highest coefficient down; testing k before decrementing it lets the unsigned
  // index end at 0 without wrapping. For c = {1, 2, 3} and x = 2, r goes 3, 8, 17.
  Ext r = 0;
  for (std::size_t k = N; k-- > 0;) r = r * x + c[k];
  return r;
}

// Long-term corrections, coefficients from the constant term upward, arcsec.
constexpr std::array<Ext, 11> kPastEps{
    0.00087L, -0.3185483595L, -0.251998350323L, -0.055661952113L, 0.001816050345L,
    0.003634944206L, 0.0002158954407087L, 0.00001532585603642L, 5.472495722205e-7L,
    1.080278796152e-8L, 8.782419199451e-11L};
constexpr std::array<Ext, 11> kPastP{
    0.0021L, 1.228408919286L, 1.498423702815L, 0.753757062235L, 0.185974757545L,
    0.018924636796L, 0.002079532072L, 0.00009946579001983L, 0.000002868880858664L,
    4.373182944176e-8L, 2.637145482566e-10L};
constexpr std::array<Ext, 11> kPastPi{
    -0.000395L, 0.150561523298L, 0.158691045458L, 0.05438509785L, 0.008621618508L,
    0.001291372691L, 0.00009040553769211L, 0.000004766665388393L, 1.476775461232e-7L,
    2.467503368494e-9L, 1.715785736777e-11L};
// This series has ten coefficients where the others have eleven; Horner takes the length from the
// array type.
constexpr std::array<Ext, 10> kPastNode{
    59.3958751346168L, 55.2301579902765L, 16.1033929436256L, 2.8758784069235L,
    0.5913968660979L, -0.0063479151725L, -0.00012913040749318L, -0.0000050642161408808L,
    -7.1377099790701e-8L, -3.1467650905251e-10L};

constexpr std::array<Ext, 11> kFutureEps{
    0.000356L, -0.977574222835L, 1.06144244207L, -0.444960146899L, 0.096214525281L,
    -0.009906080025L, 0.0007763905679881L, -0.00002809217106094L, 6.951349094625e-7L,
    -1.013945862717e-8L, 6.389321280136e-11L};
constexpr std::array<Ext, 11> kFutureP{
    0.00285L, 1.237210989715L, -0.892073668216L, 0.1527002886L, 0.01308260966L,
    -0.012785171772L, 0.001164917178L, -0.00004342359512927L, 8.982225349549e-7L,
    -1.126461219235e-8L, 6.888231611563e-11L};
constexpr std::array<Ext, 11> kFuturePi{
    0.0L, 0.2908417269731L, -0.2809214964893L, 0.0954800157868L, -0.0172531067037L,
    0.0018723389882L, -0.000095903001460103L, 0.0000036795212961992L, -9.3707592059055e-8L,
    1.4260417995749e-9L, -9.6341694288445e-12L};
constexpr std::array<Ext, 11> kFutureNode{
    -0.00969L, -7.674308208201L, 1.228565421615L, 0.507767235489L, 0.402575994541L,
    -0.001148932909L, -0.0003978861760522L, 0.00002469383672366L, -9.762213797025e-7L,
    1.970364786381e-8L, -1.560968122855e-10L};

}  // namespace

void PrecessionAngles2006(Ext tau, Ext& pA, Ext& piA, Ext& PiA, Ext& epsA, int32_t lieske) {
  // The product is rounded to double before it goes back to Ext, so the polynomials see a 64-bit
  // argument even though they are summed in extended precision.
  const Ext t = static_cast<double>(10 * tau);  // Julian centuries, 64-bit value
  // Any nonzero lieske selects L = -1, which turns each subtracted L term into an addition: the
  // linear rate of pA becomes 5028.796195 + 0.3004 = 5029.096595. The terms without L are common
  // to both forms.
  const Ext L = lieske != 0 ? -1 : 0;
  pA = t * ((5028.796195L - 0.3004L * L) +
            t * ((1.1054348L - 0.005695L * L) +
                 t * (0.00007964L + t * (-0.000023857L + t * 0.0000000383L))));
  piA = t * ((46.998973L - 0.00393L * L) +
             t * ((-0.0334926L - 0.000473L * L) +
                  t * (-0.00012559L + t * (0.000000113L + t * -0.0000000022L))));
  // PiA and epsA have constant terms, so at tau = 0 they are 629546.7936 (629554.982 with lieske)
  // and 84381.406, while pA and piA are 0.
  PiA = 629546.7936L - 8.1884L * L +
        t * ((-867.95758L + 1.85132L * L) +
             t * ((0.157992L + 0.12263L * L) +
                  t * (-0.0005371L + t * (-0.00004797L + t * 0.000000072L))));
  epsA = 84381.406L +
         t * ((-46.836769L - 0.02177L * L) +
              t * ((-0.0001831L + 0.000407L * L) +
                   t * (0.0020034L + t * (-0.000000576L + t * -0.0000000434L))));
}

void PrecessionLongTermPastExt(Ext tau, Ext& dEps, Ext& dpA, Ext& dpiA, Ext& dPiA) {
  dEps = Horner(kPastEps, tau);
  dpA = Horner(kPastP, tau);
  dpiA = Horner(kPastPi, tau);
  dPiA = Horner(kPastNode, tau);
}

void PrecessionLongTermFutureExt(Ext tau, Ext& dEps, Ext& dpA, Ext& dpiA, Ext& dPiA) {
  dEps = Horner(kFutureEps, tau);
  dpA = Horner(kFutureP, tau);
  dpiA = Horner(kFuturePi, tau);
  dPiA = Horner(kFutureNode, tau);
}

namespace {

// The four terms of a long-term series (extended precision) rounded to double.
void InDouble(void (*series)(Ext, Ext&, Ext&, Ext&, Ext&), Ext tau, double& dEps, double& dpA,
              double& dpiA, double& dPiA) {
  // The sums are completed in extended precision and rounded once, at the end.
  Ext e, p, i, n;
  series(tau, e, p, i, n);
  dEps = static_cast<double>(e);
  dpA = static_cast<double>(p);
  dpiA = static_cast<double>(i);
  dPiA = static_cast<double>(n);
}

}  // namespace

void PrecessionLongTermPast(Ext tau, double& dEps, double& dpA, double& dpiA, double& dPiA) {
  InDouble(PrecessionLongTermPastExt, tau, dEps, dpA, dpiA, dPiA);
}

void PrecessionLongTermFuture(Ext tau, double& dEps, double& dpA, double& dpiA, double& dPiA) {
  InDouble(PrecessionLongTermFutureExt, tau, dEps, dpA, dpiA, dPiA);
}

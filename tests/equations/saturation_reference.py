#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Saturated states of the Soave-Redlich-Kwong and van der Waals equations in
# 50-digit arithmetic, by bisection on the equal fugacities between the
# spinodal pressures: the values that cubic_envelope_test.cpp holds the
# program's against. Run it to print the table again.
import mpmath as mp

mp.mp.dps = 40
R = mp.mpf('0.08205')  # L atm/(mol K)

COMPOUNDS = [("methane", '190.6', '45.4', '0.011'),
             ("water", '647.1', '217.7', '0.345'),
             ("eicosane", '768.0', '11.6', '0.907')]
TRS = ['0.5', '0.7', '0.95']


def model(eq, Tc, Pc, w):
    if eq == 'srk':
        Oa, Ob, d1, d2 = mp.mpf('0.42748'), mp.mpf('0.08664'), mp.mpf(1), mp.mpf(0)
        m = mp.mpf('0.480') + mp.mpf('1.574') * w - mp.mpf('0.176') * w * w
        alpha = lambda Tr: (1 + m * (1 - mp.sqrt(Tr))) ** 2
    else:
        Oa, Ob, d1, d2 = mp.mpf(27) / 64, mp.mpf(1) / 8, mp.mpf(0), mp.mpf(0)
        alpha = lambda Tr: mp.mpf(1)
    b = Ob * R * Tc / Pc
    a = lambda T: Oa * alpha(T / Tc) * R * R * Tc * Tc / Pc
    return a, b, d1, d2


def saturation(eq, Tc, Pc, w, T):
    a, b, d1, d2 = model(eq, Tc, Pc, w)
    aT = a(T)
    RT = R * T
    # dP/dV = 0: a D' (V - b)^2 = RT D^2, a quartic in V.
    D = [1, (d1 + d2) * b, d1 * d2 * b * b]           # V^2 + ...
    Dp = [2, (d1 + d2) * b]
    Vb2 = [1, -2 * b, b * b]
    left = [0] * 5
    for i, x in enumerate(Dp):
        for j, y in enumerate(Vb2):
            left[i + j + 1] += aT * x * y
    right = [0] * 5
    for i, x in enumerate(D):
        for j, y in enumerate(D):
            right[i + j] += RT * x * y
    poly = [left[k] - right[k] for k in range(5)]
    vs = sorted(mp.re(v) for v in mp.polyroots(poly, maxsteps=200, extraprec=200)
                if abs(mp.im(v)) < mp.mpf(10) ** -30 and mp.re(v) > b)
    P = lambda V: RT / (V - b) - aT / ((V + d1 * b) * (V + d2 * b))
    Plo, Phi = P(vs[0]), P(vs[-1])
    Plo = max(Plo, mp.mpf(10) ** -40)

    def lnphi(Pr):
        A = aT * Pr / RT ** 2
        B = b * Pr / RT
        u, ww = d1 + d2, d1 * d2
        zs = sorted(mp.re(z) for z in mp.polyroots(
            [1, (u - 1) * B - 1, A + ww * B * B - u * B * (1 + B), -(A * B + ww * B * B * (1 + B))],
            maxsteps=200, extraprec=200) if abs(mp.im(z)) < mp.mpf(10) ** -30 and mp.re(z) > B)
        out = []
        for Z in (zs[0], zs[-1]):
            if d1 == d2:
                out.append(Z - 1 - mp.log(Z - B) - A / (Z + d1 * B))
            else:
                out.append(Z - 1 - mp.log(Z - B) - A / ((d1 - d2) * B) * mp.log((Z + d1 * B) / (Z + d2 * B)))
        return out[0] - out[1], zs[0], zs[-1]

    lo, hi = mp.log(Plo), mp.log(Phi)
    for _ in range(130):
        mid = (lo + hi) / 2
        g = lnphi(mp.exp(mid))[0]
        if g < 0:
            hi = mid  # the liquid's fugacity below the gas's: above saturation
        else:
            lo = mid
    Ps = mp.exp((lo + hi) / 2)
    _, zl, zg = lnphi(Ps)
    return Ps, zl * RT / Ps, zg * RT / Ps


if __name__ == '__main__':
    for eq in ('srk', 'vdw'):
        for name, Tc, Pc, w in COMPOUNDS:
            Tc, Pc, w = mp.mpf(Tc), mp.mpf(Pc), mp.mpf(w)
            for tr in TRS:
                T = Tc * mp.mpf(tr)
                Ps, Vl, Vg = saturation(eq, Tc, Pc, w, T)
                print('    {Equation::%s, {"%s", %s, %s, %s}, %s, %s, %s, %s},' % (
                    'SoaveRedlichKwong' if eq == 'srk' else 'VanDerWaals', name,
                    mp.nstr(Tc, 8), mp.nstr(Pc, 8), mp.nstr(w, 8), tr,
                    mp.nstr(Ps, 17), mp.nstr(Vl, 17), mp.nstr(Vg, 17)))

#!/usr/bin/env python3
"""A plain script doing what `karmitas run CASES --json --no-reports` does:
read the [[case]] entries with tomllib, compute both calculations with the
same formulas (each named quantity rounded to a 32-bit float as the program
stores it) and write one JSON object per case (JSON Lines) to standard
output. The yardstick of tools/bench_batch.sh; no refusals, no reports.

    tools/plain_batch.py CASES.toml > cases.jsonl
"""
import json
import math
import struct
import sys
import tomllib

_pack = struct.Struct("f")


def f32(x):
    return _pack.unpack(_pack.pack(x))[0]


LIMITS = {"Cno2": 0.085, "Cso2": 0.5, "C3": 0.5, "Cco": 1.0, "Cv2o5": 0.002}
EMISSION_KEYS = ["topl", "wid_t", "tip_gor", "tip_zlul", "prom", "nk", "metod", "Tag", "Bp", "Qpn", "Vg", "Np",
                 "Sp", "Ap", "ag", "a", "a1", "Vtr", "dat", "r", "dW", "Dn", "Df", "nso21", "q3", "q4"]
WHOLE = {"topl", "wid_t", "tip_gor", "tip_zlul", "prom", "nk", "metod", "bf", "n1"}
DISPERSION_KEYS = ["Mno2", "Mso2", "h", "d", "w0", "u", "dt", "vw0", "tuh", "alfa", "a", "bf", "hx", "hy", "n1"]
EMISSION_UNITS = {"Mno2": "g/s", "Mso2": "g/s", "M3": "g/s", "Mco": "g/s", "Mv2o5": "g/s", "Cno2": "g/m³",
                  "Cso2": "g/m³", "C3": "g/m³", "Cco": "g/m³", "Cv2o5": "g/m³", "nso211": "", "aun": "", "n3y": "",
                  "noc": "", "Gv2o5": "g/t", "R": ""}
DISPERSION_UNITS = {"sm": "g/s", "v": "m³/s", "f": "", "m": "", "vm": "m/s", "n": "", "d1": "", "xm": "m",
                    "um": "m/s", "cm": "mg/m³", "u1": "", "r": "", "cmu": "mg/m³", "p": "", "xmu": "m"}


def decimal(x):
    """A decimal field's value as its editor keeps it: a 0 becomes 1e-10."""
    v = f32(x)
    return v if v != 0 else f32(1e-10)


def inputs(table, keys):
    return {k: (int(table[k]) if k in WHOLE else decimal(table[k])) for k in keys if k in table}


def vti(i):
    c = {}
    c["Tag11"] = f32((0.78 if i["wid_t"] == 1 else 0.81) * i["Tag"])
    c["aag11"] = f32(i["a"] + i["dat"] / 2)
    c["Kno2b"] = f32(1.54 * 10.0 ** 16 * math.sqrt((c["aag11"] - 1) / (c["aag11"] * c["Tag11"]))
                     * math.exp(-64500 / c["Tag11"]))
    dW = i["dW"]
    c["ecm"] = f32(0.4 * (dW * dW) + 0.32 if i["tip_gor"] == 1 else 0.98 * (dW * dW) - 0.47)
    c["ev"] = f32(0.11 * (c["Tag11"] - 1100) ** 0.3333333333333333 if c["Tag11"] > 1100 else f32(0.11))
    c["er"] = f32(1 - 0.016 * math.sqrt(i["r"]))
    c["ea1"] = f32(1.73 * i["a1"] + 0.48)
    root = 0.35 * i["ag"] + 0.4 if i["tip_gor"] == 1 else 0.53 * i["ag"] + 0.12
    c["eag"] = f32(root * root)
    c["en"] = 1.0
    c["Nt"] = f32(10 * i["Np"] / i["Qpn"])
    c["Kno2t"] = f32(c["Nt"] * 0.7 * c["eag"] * c["ea1"] * c["er"] * c["ev"] * c["ecm"] * c["en"])
    c["Kno2"] = f32(c["Kno2t"] + c["Kno2b"])
    return c, f32(i["Bp"] * i["Qpn"] * c["Kno2"] * i["nk"])


def richter(i):
    c = {}
    Dn, Df = i["Dn"], i["Df"]
    large = 19.444444444444443
    if Dn / Df > f32(0.75):
        c["K"] = f32(12 * Df / (200 + Dn) if Dn > large else Df / 20)
    else:
        c["K"] = f32(9 * Dn / (200 + Dn) if Dn > large else 0.75 * Dn / 20)
    c["betta1"] = f32(0.47 * i["Np"] + 0.178)
    c["betta2"] = 1.0 if i["tip_gor"] == 1 else f32(0.85)
    c["betta3"] = 1.0 if i["wid_t"] == 1 else f32(1.4)
    c["f"] = f32(0.6 * Df / Dn + 0.4)
    e1_full = f32(0.02) if i["wid_t"] == 1 else f32(0.0075)
    c["e1"] = e1_full if Df >= Dn else f32(e1_full * c["f"])
    c["e2"] = f32(1 - 0.025 * i["Vtr"])
    m = f32(10.0 ** -7 * 0.34 * c["K"] * i["Bp"] * i["Qpn"] * (1 - i["q4"] / 100) * c["betta1"]
            * (1 - c["e1"] * i["r"]) * c["betta2"] * c["betta3"] * c["e2"] * i["nk"])
    return c, f32(m * 3600)


def emission(i):
    coefficients, Mno2 = vti(i) if i["metod"] == 1 else richter(i)
    r = {"Mno2": Mno2}
    bp, vg, nk = i["Bp"], i["Vg"], i["nk"]
    flue = lambda m: f32(m / bp / vg / nk)
    r["Cno2"] = flue(Mno2)
    r["nso211"] = {2: f32(0.02), 3: f32(0.035)}.get(i["tip_zlul"], 0.0)
    r["Mso2"] = f32(1000 * 2 * (i["Sp"] / 100) * bp * (1 - i["nso21"]) * (1 - r["nso211"]) * nk)
    r["Cso2"] = flue(r["Mso2"])
    r["aun"] = f32(0.8) if i["wid_t"] == 2 else f32(0.95)
    r["n3y"] = {2: f32(0.9), 3: f32(0.98), 4: f32(0.995)}.get(i["tip_zlul"], f32(0.85))
    r["M3"] = f32(1000 * (r["aun"] * i["Ap"] / 100 + i["q4"] * i["Qpn"] / 32680 / 100) * bp * (1 - r["n3y"]) * nk)
    r["C3"] = flue(r["M3"])
    r["noc"] = f32(0.07) if i["prom"] == 2 else f32(0.05)
    r["Gv2o5"] = max(f32(95.4 * i["Sp"] - 31.6), 0.0)
    r["Mv2o5"] = f32(10.0 ** -6 * (r["Gv2o5"] * bp * (1 - r["noc"]) * (1 - r["n3y"])) * nk)
    r["Cv2o5"] = flue(r["Mv2o5"])
    r["R"] = {2: f32(0.65), 3: 0.5}.get(i["topl"], 1.0)
    r["Cco"] = f32(i["q3"] * r["R"] * i["Qpn"] / 1013)
    r["Mco"] = f32(nk * ((1 - i["q4"] / 100) * r["Cco"]))
    g = f32((148.4 / 200.0 ** 2) / (bp * vg * 120) ** 0.3333333333333333)
    ground = {"Cno2": f32(Mno2 * g / nk), "Cso2": f32(r["Mso2"] * g / nk), "C3": f32(r["M3"] * g / nk),
              "Cco": f32(r["Mco"] * g / nk), "Cv2o5": f32(1e-7)}
    ratios = {k: ground[k] / f32(LIMITS[k]) for k in ground}
    summa = f32(sum(ratios.values()))
    shares = {k: f32(ratios[k] * 100 / summa) for k in ratios}
    return {
        "inputs": i,
        "method": "VTI" if i["metod"] == 1 else "Richter",
        "results": {k: {"value": r[k], "unit": EMISSION_UNITS[k]} for k in EMISSION_UNITS},
        "coefficients": coefficients,
        "ground_level": {k: {"value": ground[k], "unit": "mg/m³", "limit": f32(LIMITS[k]),
                             "over_limit": ground[k] > f32(LIMITS[k])} for k in ground},
        "dilution": g,
        "toxicity_percent": shares,
    }, r


def cbrt(x):
    return x ** (1 / 3.)


def dispersion(i):
    h, d, w0, u, dt, vw0, tuh = i["h"], i["d"], i["w0"], i["u"], i["dt"], i["vw0"], i["tuh"]
    alfa, a, bf = i["alfa"], i["a"], i["bf"]
    r = {}
    sm = r["sm"] = f32(i["Mno2"] + i["Mso2"])
    v = r["v"] = f32((1.016 * vw0 * (alfa - 1) + f32(6.58)) * 130.0 * (273 + tuh) / 273)
    f = r["f"] = f32(((w0 ** 2 * d * 1000) / h ** 2) / dt)
    m = r["m"] = f32(1 / (0.67 + 0.1 * math.sqrt(f) + 0.34 * cbrt(f)))
    vm = r["vm"] = f32(0.65 * cbrt(v * dt / h))
    n = r["n"] = 3.0 if vm <= 0.3 else (f32(3 - math.sqrt((vm - 0.3) * (4.36 - vm))) if vm <= 2 else 1.0)
    d1 = r["d1"] = f32(4.95 * vm * (1 + 0.28 * cbrt(f)) if vm <= 2 else 7 * math.sqrt(vm) * (1 + 0.28 * cbrt(f)))
    xm = r["xm"] = f32(d1 * h if bf < 2 else d1 * h * (5 - bf) / 4)
    um = r["um"] = 0.5 if vm <= 0.5 else (vm if vm <= 2 else f32(vm * (1 + 0.12 * math.sqrt(f))))
    cm = r["cm"] = f32((bf * a * sm * m * n) / (cbrt(v * dt) * h ** 2))
    u1 = r["u1"] = f32(u / um)
    ratio = r["r"] = f32(0.67 * u1 + 1.67 * u1 ** 2 - 1.34 * u1 ** 3 if u1 <= 1 else 3 * u1 / (2 * u1 ** 2 - u1 + 2))
    cmu = r["cmu"] = f32(ratio * cm)
    p = r["p"] = 3.0 if u1 <= 0.25 else (f32(8.43 * (1 - u1) ** 5 + 1) if u1 <= 1 else f32(0.32 * u1 + 0.68))
    r["xmu"] = f32(p * xm)
    hx, hy, n1 = i["hx"], i["hy"], i["n1"]
    xs, cx, cxu, ys, cy, cyu = [], [], [], [], [], []
    x1 = max(f32(xm - f32(n1 // 2) * hx), 0.0)
    y = 0.0
    for _ in range(n1 + 1):
        ys.append(y)
        t = f32(x1 / xm)
        if t < 1:
            s1 = f32(3 * t ** 4 - 8 * t ** 3 + 6 * t ** 2)
        elif t <= 8:
            s1 = f32(1.13 / (0.13 * t ** 2 + 1))
        elif bf == 1:
            s1 = f32(t / (3.58 * t ** 2 - 35.2 * t + 120))
        else:
            s1 = f32(1 / (0.1 * t ** 2 + 2.47 * t - 17.8))
        cx.append(f32(f32(s1 * cm * 10) / 10))
        cxu.append(f32(f32(s1 * cmu * 10) / 10))
        offset = y / xm
        s2 = f32(1 / (1 + 8.4 * u * offset ** 2 + 28.2 * u ** 2 * offset ** 4))
        cy.append(f32(f32(s2 * cm * 10) / 10))
        cyu.append(f32(f32(s2 * cmu * 10) / 10))
        xs.append(f32(t * xm))
        x1 = f32(x1 + hx)
        y = f32(y + hy)
    return {
        "results": {k: {"value": r[k], "unit": DISPERSION_UNITS[k]} for k in DISPERSION_UNITS},
        "profiles": {"along": {"x": xs, "Cx": cx, "Cxu": cxu}, "across": {"y": ys, "Cy": cy, "Cyu": cyu}},
    }


def main():
    with open(sys.argv[1], "rb") as f:
        data = tomllib.load(f)
    out = sys.stdout
    for number, entry in enumerate(data["case"], 1):
        line = {"case": number, "name": entry.get("name", str(number)), "refused": False}
        emitted = None
        if "emission" in entry:
            line["emission"], emitted = emission(inputs(entry["emission"], EMISSION_KEYS))
        if "dispersion" in entry:
            d = inputs(entry["dispersion"], DISPERSION_KEYS)
            if emitted:
                d["Mno2"], d["Mso2"] = emitted["Mno2"], emitted["Mso2"]
            section = {"inputs": d, "rates_from_emission": emitted is not None}
            section.update(dispersion(d))
            line["dispersion"] = section
        out.write(json.dumps(line, ensure_ascii=False, separators=(",", ":")))
        out.write("\n")


if __name__ == "__main__":
    main()

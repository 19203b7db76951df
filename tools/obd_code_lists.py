#!/usr/bin/env python3
"""Writes the program's OBD trouble-code lists, KODYOBD_EN and KODYOBD_PL.

The texts are this program's own short descriptions of the generic code
meanings, in English and Polish, built from the compact table below: code
families share a component name and a run of fault kinds, cylinder and bank
families are generated from their numbering. A code of the required ranges
that the table leaves out gets the neutral wording of its group.

Line format, CR LF between lines, each field in apostrophes:
    'P0101';'description';                 (no qualifier)
    'P0008';'description';'qualifier'      (bank or sensor named)
The English list is ASCII, the Polish one Windows-1250.

Usage: obd_code_lists.py [--check] [folder]   (default: src/resources/obd)
    --check: write nothing; fail when the lists in the folder differ from the table.
"""

import os
import sys

REQUIRED_RANGES = [("P", 1, 999), ("P", 2000, 2795), ("P", 3400, 3497), ("U", 1, 431)]

# ---------------------------------------------------------------- vocabulary
# Fault kinds: key -> (English, Polish).
KIND = {
    "circuit": ("circuit fault", "usterka obwodu"),
    "rp": ("signal out of its expected range or implausible", "sygnał poza oczekiwanym zakresem lub niewiarygodny"),
    "low": ("circuit voltage too low", "zbyt niskie napięcie w obwodzie"),
    "high": ("circuit voltage too high", "zbyt wysokie napięcie w obwodzie"),
    "int": ("signal intermittent or erratic", "sygnał przerywany lub niestabilny"),
    "open": ("control circuit open", "przerwa w obwodzie sterowania"),
    "circ_open": ("circuit open", "przerwa w obwodzie"),
    "ctl_rp": ("control circuit out of its expected range", "obwód sterowania poza oczekiwanym zakresem"),
    "ctl_low": ("control circuit voltage too low", "zbyt niskie napięcie w obwodzie sterowania"),
    "ctl_high": ("control circuit voltage too high", "zbyt wysokie napięcie w obwodzie sterowania"),
    "perf": ("performance fault", "nieprawidłowe działanie"),
    "nosig": ("no signal", "brak sygnału"),
    "fault": ("fault", "usterka"),
    "stuck_off": ("poor performance or stuck off", "słabe działanie lub zablokowanie w stanie wyłączenia"),
    "stuck_on": ("stuck on", "zablokowanie w stanie włączenia"),
    "electrical": ("electrical fault", "usterka elektryczna"),
    "sense_open": ("sense circuit open", "przerwa w obwodzie pomiarowym"),
    "sense_low": ("sense circuit voltage too low", "zbyt niskie napięcie w obwodzie pomiarowym"),
    "sense_high": ("sense circuit voltage too high", "zbyt wysokie napięcie w obwodzie pomiarowym"),
    "stuck_open": ("stuck open", "zablokowanie w położeniu otwartym"),
    "stuck_closed": ("stuck closed", "zablokowanie w położeniu zamkniętym"),
    "o2_low": ("output voltage too low", "zbyt niskie napięcie wyjściowe"),
    "o2_high": ("output voltage too high", "zbyt wysokie napięcie wyjściowe"),
    "o2_slow": ("responds too slowly", "zbyt wolna reakcja"),
    "o2_none": ("no activity seen", "brak aktywności"),
    "heater": ("heater circuit fault", "usterka obwodu grzałki"),
    "too_many": ("too many pulses", "zbyt wiele impulsów"),
    "too_few": ("too few pulses", "zbyt mało impulsów"),
    "erratic_pulses": ("pulses intermittent or erratic", "impulsy przerywane lub nieregularne"),
    "no_pulse": ("no pulses", "brak impulsów"),
    "bus_perf": ("performance fault", "nieprawidłowe działanie"),
    "plus_open": ("line (+) open", "przerwa w linii (+)"),
    "plus_low": ("line (+) voltage too low", "zbyt niskie napięcie linii (+)"),
    "plus_high": ("line (+) voltage too high", "zbyt wysokie napięcie linii (+)"),
    "minus_open": ("line (-) open", "przerwa w linii (-)"),
    "minus_low": ("line (-) voltage too low", "zbyt niskie napięcie linii (-)"),
    "minus_high": ("line (-) voltage too high", "zbyt wysokie napięcie linii (-)"),
    "bus_short": ("line (-) shorted to line (+)", "zwarcie linii (-) z linią (+)"),
}

# Runs of fault kinds that whole families share.
SENSOR = ["circuit", "rp", "low", "high", "int"]
SENSOR4 = ["circuit", "rp", "low", "high"]
ACTUATOR = ["open", "ctl_low", "ctl_high"]
ACTUATOR4 = ["open", "ctl_rp", "ctl_low", "ctl_high"]
SOLENOID = ["fault", "stuck_off", "stuck_on", "electrical", "int"]
SPEED = ["circuit", "rp", "nosig", "int"]
TIMING = ["circuit", "too_many", "too_few", "erratic_pulses", "no_pulse"]
O2 = ["circuit", "o2_low", "o2_high", "o2_slow", "o2_none", "heater"]
LOW_HIGH = ["low", "high"]
BUS = ["fault", "bus_perf", "plus_open", "plus_low", "plus_high", "minus_open", "minus_low", "minus_high", "bus_short"]


def qualifier(bank, sensor=None):
    """A bank, optionally with a sensor number or letter: (English, Polish)."""
    if sensor is None:
        return ("Bank %d" % bank, "Rząd %d" % bank)
    return ("Bank %d Sensor %s" % (bank, sensor), "Rząd %d czujnik %s" % (bank, sensor))


B1, B2 = qualifier(1), qualifier(2)
S = {(b, s): qualifier(b, s) for b in (1, 2) for s in (1, 2, 3, "A", "B")}

# Neutral wording of a group: (letter, first, last) -> (English, Polish).
GROUPS = [
    ("P", 0, 99, "Fuel and air metering or auxiliary emission control fault",
     "Usterka dawkowania paliwa i powietrza lub pomocniczego układu ograniczania emisji"),
    ("P", 100, 299, "Fuel and air metering fault", "Usterka dawkowania paliwa i powietrza"),
    ("P", 300, 399, "Ignition system or misfire fault", "Usterka układu zapłonowego lub wypadanie zapłonów"),
    ("P", 400, 499, "Auxiliary emission control fault", "Usterka pomocniczego układu ograniczania emisji"),
    ("P", 500, 599, "Vehicle speed, idle control or auxiliary input fault",
     "Usterka pomiaru prędkości pojazdu, regulacji biegu jałowego lub wejść pomocniczych"),
    ("P", 600, 699, "Control module or output circuit fault", "Usterka modułu sterującego lub obwodów wyjściowych"),
    ("P", 700, 999, "Transmission fault", "Usterka skrzyni biegów"),
    ("P", 2000, 2299, "Fuel and air metering or auxiliary emission control fault",
     "Usterka dawkowania paliwa i powietrza lub pomocniczego układu ograniczania emisji"),
    ("P", 2300, 2399, "Ignition system or misfire fault", "Usterka układu zapłonowego lub wypadanie zapłonów"),
    ("P", 2400, 2499, "Auxiliary emission control fault", "Usterka pomocniczego układu ograniczania emisji"),
    ("P", 2500, 2599, "Auxiliary input fault", "Usterka wejść pomocniczych"),
    ("P", 2600, 2699, "Control module or output circuit fault", "Usterka modułu sterującego lub obwodów wyjściowych"),
    ("P", 2700, 2799, "Transmission fault", "Usterka skrzyni biegów"),
    ("P", 3400, 3499, "Cylinder deactivation fault", "Usterka układu odłączania cylindrów"),
    ("U", 0, 99, "Network communication bus fault", "Usterka magistrali komunikacyjnej"),
    ("U", 100, 299, "Lost communication with a control module", "Utrata komunikacji z modułem sterującym"),
    ("U", 300, 399, "Control module software incompatible", "Niezgodne oprogramowanie modułu sterującego"),
    ("U", 400, 499, "Invalid data received from a control module", "Odebrano nieprawidłowe dane z modułu sterującego"),
]

# ---------------------------------------------------------------- the table
TABLE = {}


def code_name(letter, number):
    return "%s%04d" % (letter, number)


def put(code, en, pl, qual=None):
    if code in TABLE:
        raise SystemExit("authored twice: " + code)
    TABLE[code] = (en, pl, qual)


def one(number, en, pl, qual=None, letter="P"):
    put(code_name(letter, number), en, pl, qual)


def run(first, part, kinds, qual=None, letter="P"):
    """Consecutive codes from `first`: the part's name, a colon and each fault kind."""
    en_part, pl_part = part
    for offset, kind in enumerate(kinds):
        en_kind, pl_kind = KIND[kind]
        put(code_name(letter, first + offset), "%s: %s" % (en_part, en_kind), "%s: %s" % (pl_part, pl_kind), qual)


def each(first, items, en_fmt, pl_fmt, qual=None, letter="P", step=1):
    """One code per item, its words put into both wordings."""
    for offset, (en, pl) in enumerate(items):
        put(code_name(letter, first + offset * step), en_fmt % en, pl_fmt % pl, qual)


def cylinders(count=12):
    return [(str(n), str(n)) for n in range(1, count + 1)]


def letters(last):
    return [(c, c) for c in "ABCDEFGHIJKL"[: "ABCDEFGHIJKL".index(last) + 1]]


def part(en, pl):
    return (en, pl)


# -- P00xx: fuel and air metering, auxiliary emission controls
run(1, part("Fuel volume regulator", "Regulator objętości paliwa"), ACTUATOR4)
run(5, part("Fuel shut-off valve A", "Zawór odcięcia paliwa A"), ACTUATOR)
one(8, "Engine position system: performance fault", "Układ położenia silnika: nieprawidłowe działanie", B1)
one(9, "Engine position system: performance fault", "Układ położenia silnika: nieprawidłowe działanie", B2)
for bank, base in ((1, 10), (2, 20)):
    for cam, offset in (("A", 0), ("B", 3)):
        en_cam = 'Camshaft "%s" position actuator' % cam
        pl_cam = 'Nastawnik położenia wałka rozrządu "%s"' % cam
        one(base + offset, en_cam + ": circuit fault", pl_cam + ": usterka obwodu", qualifier(bank))
        one(base + offset + 1, en_cam + ": timing too far advanced or system performance fault",
            pl_cam + ": zbyt duże wyprzedzenie lub nieprawidłowe działanie układu", qualifier(bank))
        one(base + offset + 2, en_cam + ": timing too far retarded", pl_cam + ": zbyt duże opóźnienie", qualifier(bank))
for number, key in ((16, (1, "A")), (17, (1, "B")), (18, (2, "A")), (19, (2, "B"))):
    one(number, "Crankshaft and camshaft positions do not agree",
        "Niezgodność położenia wału korbowego i wałka rozrządu", S[key])
for number, (en, pl), bank in ((26, ("Intake", "dolotowego"), 1), (27, ("Exhaust", "wylotowego"), 1),
                               (28, ("Intake", "dolotowego"), 2), (29, ("Exhaust", "wylotowego"), 2)):
    one(number, "%s valve control solenoid: circuit out of its expected range" % en,
        "Elektrozawór sterowania zaworu %s: obwód poza oczekiwanym zakresem" % pl, qualifier(bank))
HEATER = part("Oxygen sensor heater", "Grzałka sondy lambda")
for first, key in ((30, (1, 1)), (36, (1, 2)), (42, (1, 3)), (50, (2, 1)), (56, (2, 2)), (62, (2, 3))):
    run(first, HEATER, ["open", "ctl_low", "ctl_high"], S[key])
run(33, part("Turbocharger or supercharger bypass valve", "Zawór obejściowy turbosprężarki lub sprężarki"), ACTUATOR)
one(39, "Turbocharger or supercharger bypass valve: control circuit out of its expected range",
    "Zawór obejściowy turbosprężarki lub sprężarki: obwód sterowania poza oczekiwanym zakresem")
one(40, "Oxygen sensor signals swapped between bank 1 sensor 1 and bank 2 sensor 1",
    "Zamienione sygnały sond lambda: rząd 1 czujnik 1 i rząd 2 czujnik 1")
one(41, "Oxygen sensor signals swapped between bank 1 sensor 2 and bank 2 sensor 2",
    "Zamienione sygnały sond lambda: rząd 1 czujnik 2 i rząd 2 czujnik 2")
run(45, part("Turbocharger or supercharger boost control solenoid A", "Elektrozawór sterowania doładowaniem A"), ACTUATOR4)
one(49, "Turbocharger or supercharger turbine speed too high", "Zbyt wysoka prędkość obrotowa turbiny doładowania")
for number, key in ((53, (1, 1)), (54, (1, 2)), (55, (1, 3)), (59, (2, 1)), (60, (2, 2)), (61, (2, 3))):
    one(number, "Oxygen sensor heater: resistance out of its expected range",
        "Grzałka sondy lambda: rezystancja poza oczekiwanym zakresem", S[key])
one(65, "Air-assisted injector control: out of its expected range or performance fault",
    "Sterowanie wtryskiwaczem wspomaganym powietrzem: poza zakresem lub nieprawidłowe działanie")
one(66, "Air-assisted injector control: circuit fault or voltage too low",
    "Sterowanie wtryskiwaczem wspomaganym powietrzem: usterka obwodu lub zbyt niskie napięcie")
one(67, "Air-assisted injector control: circuit voltage too high",
    "Sterowanie wtryskiwaczem wspomaganym powietrzem: zbyt wysokie napięcie w obwodzie")
one(68, "Manifold pressure or air flow does not agree with throttle position",
    "Ciśnienie w kolektorze lub przepływ powietrza niezgodne z położeniem przepustnicy")
one(69, "Manifold pressure does not agree with barometric pressure",
    "Ciśnienie w kolektorze niezgodne z ciśnieniem atmosferycznym")
run(70, part("Ambient air temperature sensor", "Czujnik temperatury otoczenia"), SENSOR)
for first, (en, pl), bank in ((75, ("Intake", "dolotowego"), 1), (78, ("Exhaust", "wylotowego"), 1),
                              (81, ("Intake", "dolotowego"), 2), (84, ("Exhaust", "wylotowego"), 2)):
    run(first, part("%s valve control solenoid" % en, "Elektrozawór sterowania zaworu %s" % pl),
        ["circuit", "low", "high"], qualifier(bank))
one(87, "Fuel rail or system pressure too low", "Zbyt niskie ciśnienie w listwie lub układzie paliwowym")
one(88, "Fuel rail or system pressure too high", "Zbyt wysokie ciśnienie w listwie lub układzie paliwowym")
one(89, "Fuel pressure regulator 1: performance fault", "Regulator ciśnienia paliwa 1: nieprawidłowe działanie")
run(90, part("Fuel pressure regulator 1", "Regulator ciśnienia paliwa 1"), ACTUATOR)
one(93, "Fuel system leak: large leak found", "Nieszczelność układu paliwowego: duży wyciek")
one(94, "Fuel system leak: small leak found", "Nieszczelność układu paliwowego: mały wyciek")
run(95, part("Intake air temperature sensor 2", "Czujnik temperatury powietrza zasysanego 2"), SENSOR)

# -- P01xx, P02xx: fuel and air metering
run(100, part("Mass or volume air flow sensor A", "Przepływomierz powietrza A"), SENSOR)
run(105, part("Manifold absolute or barometric pressure sensor",
              "Czujnik ciśnienia bezwzględnego w kolektorze lub ciśnienia atmosferycznego"), SENSOR)
run(110, part("Intake air temperature sensor 1", "Czujnik temperatury powietrza zasysanego 1"), SENSOR, B1)
run(115, part("Engine coolant temperature sensor 1", "Czujnik temperatury cieczy chłodzącej 1"), SENSOR)
run(120, part("Throttle or pedal position sensor A", "Czujnik położenia przepustnicy lub pedału A"), SENSOR)
one(125, "Coolant temperature too low for closed-loop fuel control",
    "Temperatura cieczy chłodzącej zbyt niska do regulacji składu mieszanki w pętli zamkniętej")
one(126, "Coolant temperature too low for stable operation",
    "Temperatura cieczy chłodzącej zbyt niska do stabilnej pracy")
one(127, "Intake air temperature too high", "Zbyt wysoka temperatura powietrza zasysanego")
one(128, "Coolant thermostat: coolant below its regulating temperature",
    "Termostat: ciecz chłodząca poniżej temperatury regulacji")
one(129, "Barometric pressure too low", "Zbyt niskie ciśnienie atmosferyczne")
SONDA = part("Oxygen sensor", "Sonda lambda")
for first, key in ((130, (1, 1)), (136, (1, 2)), (142, (1, 3)), (150, (2, 1)), (156, (2, 2)), (162, (2, 3))):
    run(first, SONDA, O2, S[key])
one(148, "Fuel delivery error", "Błąd podawania paliwa")
one(149, "Fuel timing error", "Błąd momentu wtrysku paliwa")
one(168, "Fuel temperature too high", "Zbyt wysoka temperatura paliwa")
one(169, "Fuel composition not as expected", "Nieprawidłowy skład paliwa")
for base, bank in ((170, 1), (173, 2)):
    one(base, "Fuel trim fault", "Usterka korekty składu mieszanki", qualifier(bank))
    one(base + 1, "Mixture too lean", "Zbyt uboga mieszanka", qualifier(bank))
    one(base + 2, "Mixture too rich", "Zbyt bogata mieszanka", qualifier(bank))
run(176, part("Fuel composition sensor", "Czujnik składu paliwa"), SENSOR4)
run(180, part("Fuel temperature sensor A", "Czujnik temperatury paliwa A"), SENSOR)
run(185, part("Fuel temperature sensor B", "Czujnik temperatury paliwa B"), SENSOR)
run(190, part("Fuel rail pressure sensor A", "Czujnik ciśnienia paliwa w listwie A"), SENSOR)
run(195, part("Engine oil temperature sensor", "Czujnik temperatury oleju silnikowego"), SENSOR)
one(200, "Injector: circuit open", "Wtryskiwacz: przerwa w obwodzie")
each(201, cylinders(), "Cylinder %s injector: circuit open", "Wtryskiwacz cylindra %s: przerwa w obwodzie")
one(213, "Cold-start injector 1: circuit fault", "Wtryskiwacz rozruchowy 1: usterka obwodu")
one(214, "Cold-start injector 2: circuit fault", "Wtryskiwacz rozruchowy 2: usterka obwodu")
one(215, "Engine shut-off solenoid: fault", "Elektrozawór wyłączania silnika: usterka")
one(216, "Injector or injection timing control: circuit fault", "Sterowanie wtryskiwaczami lub momentem wtrysku: usterka obwodu")
one(217, "Engine coolant temperature too high", "Zbyt wysoka temperatura cieczy chłodzącej")
one(218, "Transmission fluid temperature too high", "Zbyt wysoka temperatura oleju skrzyni biegów")
one(219, "Engine speed too high", "Zbyt wysoka prędkość obrotowa silnika")
run(220, part("Throttle or pedal position sensor B", "Czujnik położenia przepustnicy lub pedału B"), SENSOR)
run(225, part("Throttle or pedal position sensor C", "Czujnik położenia przepustnicy lub pedału C"), SENSOR)
one(230, "Fuel pump primary circuit: fault", "Obwód pierwotny pompy paliwa: usterka")
run(231, part("Fuel pump secondary circuit", "Obwód wtórny pompy paliwa"), ["low", "high", "int"])
one(234, "Turbocharger or supercharger A: boost too high", "Turbosprężarka lub sprężarka A: zbyt wysokie doładowanie")
run(235, part("Boost pressure sensor A", "Czujnik ciśnienia doładowania A"), SENSOR4)
run(239, part("Boost pressure sensor B", "Czujnik ciśnienia doładowania B"), SENSOR4)
run(243, part("Wastegate solenoid A", "Elektrozawór upustowy A"), ["circuit", "rp", "low", "high"])
run(247, part("Wastegate solenoid B", "Elektrozawór upustowy B"), ["circuit", "rp", "low", "high"])
run(251, part("Injection pump fuel metering control A", "Sterowanie dawkowaniem pompy wtryskowej A"), SENSOR)
run(256, part("Injection pump fuel metering control B", "Sterowanie dawkowaniem pompy wtryskowej B"), SENSOR)
for n in range(1, 13):
    base = 261 + 3 * (n - 1)
    injector = part("Cylinder %d injector" % n, "Wtryskiwacz cylindra %d" % n)
    run(base, injector, LOW_HIGH)
    one(base + 2, "Cylinder %d: contribution or balance fault" % n,
        "Cylinder %d: nierówny udział w pracy silnika" % n)
one(297, "Vehicle speed too high", "Zbyt wysoka prędkość pojazdu")
one(298, "Engine oil temperature too high", "Zbyt wysoka temperatura oleju silnikowego")
one(299, "Turbocharger or supercharger A: boost too low", "Turbosprężarka lub sprężarka A: zbyt niskie doładowanie")

# -- P03xx: ignition system or misfire
one(300, "Misfire in several or random cylinders", "Wypadanie zapłonów w kilku lub losowych cylindrach")
each(301, cylinders(), "Cylinder %s: misfire detected", "Cylinder %s: wykryto wypadanie zapłonu")
one(313, "Misfire detected with low fuel level", "Wykryto wypadanie zapłonu przy niskim poziomie paliwa")
one(314, "Misfire in one cylinder, not named", "Wypadanie zapłonu w jednym, nieokreślonym cylindrze")
one(315, "Crankshaft position variation not learned", "Nie nauczono odchyłki położenia wału korbowego")
one(316, "Misfire detected on start-up", "Wykryto wypadanie zapłonu podczas rozruchu")
one(317, "Rough-road sensing hardware missing", "Brak czujnika nierównej drogi")
one(318, "Rough-road sensor A: signal circuit fault", "Czujnik nierównej drogi A: usterka obwodu sygnału")
one(319, "Rough-road sensor B: signal circuit fault", "Czujnik nierównej drogi B: usterka obwodu sygnału")
run(320, part("Ignition or distributor engine speed input", "Wejście prędkości obrotowej z zapłonu lub rozdzielacza"), SPEED)
one(324, "Knock control system error", "Błąd układu regulacji spalania stukowego")
run(325, part("Knock sensor 1", "Czujnik spalania stukowego 1"), SENSOR, B1)
run(330, part("Knock sensor 2", "Czujnik spalania stukowego 2"), SENSOR, B2)
run(335, part("Crankshaft position sensor A", "Czujnik położenia wału korbowego A"), SENSOR)
run(340, part("Camshaft position sensor A", "Czujnik położenia wałka rozrządu A"), SENSOR, B1)
run(345, part("Camshaft position sensor A", "Czujnik położenia wałka rozrządu A"), SENSOR, B2)
one(350, "Ignition coil: primary or secondary circuit fault", "Cewka zapłonowa: usterka obwodu pierwotnego lub wtórnego")
each(351, letters("L"), "Ignition coil %s: primary or secondary circuit fault",
     "Cewka zapłonowa %s: usterka obwodu pierwotnego lub wtórnego")
one(363, "Misfire detected, fuelling switched off", "Wykryto wypadanie zapłonu, wtrysk paliwa wyłączony")
run(365, part("Camshaft position sensor B", "Czujnik położenia wałka rozrządu B"), SENSOR, B1)
run(370, part("High-resolution timing reference signal A", "Sygnał odniesienia rozrządu wysokiej rozdzielczości A"), TIMING)
run(375, part("High-resolution timing reference signal B", "Sygnał odniesienia rozrządu wysokiej rozdzielczości B"), TIMING)
one(380, "Glow plug or heater A: circuit fault", "Świeca żarowa lub grzałka A: usterka obwodu")
one(381, "Glow plug or heater indicator: circuit fault", "Kontrolka świec żarowych lub grzałki: usterka obwodu")
one(382, "Glow plug or heater B: circuit fault", "Świeca żarowa lub grzałka B: usterka obwodu")
run(383, part("Glow plug control module", "Moduł sterowania świecami żarowymi"), ["ctl_low", "ctl_high"])
run(385, part("Crankshaft position sensor B", "Czujnik położenia wału korbowego B"), SENSOR)
run(390, part("Camshaft position sensor B", "Czujnik położenia wałka rozrządu B"), SENSOR, B2)

# -- P04xx: auxiliary emission controls
EGR = "Exhaust gas recirculation"
EGR_PL = "Recyrkulacja spalin"
one(400, EGR + ": flow fault", EGR_PL + ": usterka przepływu")
one(401, EGR + ": flow too small", EGR_PL + ": zbyt mały przepływ")
one(402, EGR + ": flow too large", EGR_PL + ": zbyt duży przepływ")
one(403, EGR + ": control circuit fault", EGR_PL + ": usterka obwodu sterowania")
one(404, EGR + ": control circuit out of its expected range", EGR_PL + ": obwód sterowania poza oczekiwanym zakresem")
run(405, part("Exhaust gas recirculation sensor A", "Czujnik recyrkulacji spalin A"), LOW_HIGH)
run(407, part("Exhaust gas recirculation sensor B", "Czujnik recyrkulacji spalin B"), LOW_HIGH)
one(409, "Exhaust gas recirculation sensor A: circuit fault", "Czujnik recyrkulacji spalin A: usterka obwodu")
SAI, SAI_PL = "Secondary air injection", "Wtrysk powietrza wtórnego"
one(410, SAI + " system: fault", SAI_PL + ": usterka układu")
one(411, SAI + " system: wrong flow", SAI_PL + ": nieprawidłowy przepływ")
for first, valve in ((412, "A"), (415, "B")):
    switching = part(SAI + " switching valve " + valve, "Zawór przełączający powietrza wtórnego " + valve)
    one(first, switching[0] + ": circuit fault", switching[1] + ": usterka obwodu")
    one(first + 1, switching[0] + ": circuit open", switching[1] + ": przerwa w obwodzie")
    one(first + 2, switching[0] + ": circuit shorted", switching[1] + ": zwarcie w obwodzie")
one(418, SAI + " relay A: circuit fault", "Przekaźnik powietrza wtórnego A: usterka obwodu")
one(419, SAI + " relay B: circuit fault", "Przekaźnik powietrza wtórnego B: usterka obwodu")
for base, bank in ((420, 1), (430, 2)):
    q = qualifier(bank)
    one(base, "Catalyst system: efficiency below threshold", "Katalizator: sprawność poniżej progu", q)
    one(base + 1, "Warm-up catalyst: efficiency below threshold", "Katalizator rozruchowy: sprawność poniżej progu", q)
    one(base + 2, "Main catalyst: efficiency below threshold", "Katalizator główny: sprawność poniżej progu", q)
    one(base + 3, "Heated catalyst: efficiency below threshold", "Katalizator podgrzewany: sprawność poniżej progu", q)
    one(base + 4, "Heated catalyst: temperature below threshold", "Katalizator podgrzewany: temperatura poniżej progu", q)
    run(base + 5, part("Catalyst temperature sensor", "Czujnik temperatury katalizatora"), SENSOR4, q)
    one(base + 9, "Catalyst heater: control circuit fault", "Grzałka katalizatora: usterka obwodu sterowania", q)
EVAP, EVAP_PL = "Evaporative emission system", "Układ odparowania paliwa"
one(440, EVAP + ": fault", EVAP_PL + ": usterka")
one(441, EVAP + ": wrong purge flow", EVAP_PL + ": nieprawidłowy przepływ przedmuchu")
one(442, EVAP + ": small leak found", EVAP_PL + ": wykryto mały wyciek")
PURGE = part("Evaporative purge control valve", "Zawór przedmuchu układu odparowania paliwa")
one(443, PURGE[0] + ": circuit fault", PURGE[1] + ": usterka obwodu")
one(444, PURGE[0] + ": circuit open", PURGE[1] + ": przerwa w obwodzie")
one(445, PURGE[0] + ": circuit shorted", PURGE[1] + ": zwarcie w obwodzie")
VENT = part("Evaporative vent control", "Sterowanie odpowietrzeniem układu odparowania paliwa")
one(446, VENT[0] + ": circuit fault", VENT[1] + ": usterka obwodu")
one(447, VENT[0] + ": circuit open", VENT[1] + ": przerwa w obwodzie")
one(448, VENT[0] + ": circuit shorted", VENT[1] + ": zwarcie w obwodzie")
one(449, "Evaporative vent valve or solenoid: circuit fault",
    "Zawór lub elektrozawór odpowietrzenia układu odparowania paliwa: usterka obwodu")
run(450, part("Evaporative system pressure sensor", "Czujnik ciśnienia układu odparowania paliwa"), SENSOR)
one(455, EVAP + ": large leak found", EVAP_PL + ": wykryto duży wyciek")
one(456, EVAP + ": very small leak found", EVAP_PL + ": wykryto bardzo mały wyciek")
one(457, EVAP + ": leak found, fuel cap loose or missing",
    EVAP_PL + ": wykryto wyciek, korek wlewu paliwa luźny lub brak korka")
run(458, PURGE, ["low", "high"])
run(460, part("Fuel level sensor A", "Czujnik poziomu paliwa A"), SENSOR)
run(465, part("Evaporative purge flow sensor", "Czujnik przepływu przedmuchu układu odparowania paliwa"), SENSOR)
run(470, part("Exhaust pressure sensor A", "Czujnik ciśnienia spalin A"), SENSOR)
run(475, part("Exhaust pressure control valve A", "Zawór regulacji ciśnienia spalin A"), SENSOR)
each(480, [("1", "1"), ("2", "2"), ("3", "3")], "Cooling fan %s: control circuit fault",
     "Wentylator chłodnicy %s: usterka obwodu sterowania")
one(483, "Cooling fan: plausibility check failed", "Wentylator chłodnicy: niepowodzenie kontroli wiarygodności")
one(484, "Cooling fan: circuit current too high", "Wentylator chłodnicy: zbyt duży prąd w obwodzie")
one(485, "Cooling fan: power or ground circuit fault", "Wentylator chłodnicy: usterka obwodu zasilania lub masy")
one(486, "Exhaust gas recirculation sensor B: circuit fault", "Czujnik recyrkulacji spalin B: usterka obwodu")
one(487, "Exhaust gas recirculation throttle position control: circuit fault",
    "Sterowanie przepustnicą recyrkulacji spalin: usterka obwodu")
one(488, "Exhaust gas recirculation throttle position control: out of its expected range",
    "Sterowanie przepustnicą recyrkulacji spalin: poza oczekiwanym zakresem")
run(489, part("Exhaust gas recirculation", "Recyrkulacja spalin"), ["ctl_low", "ctl_high"])
one(491, SAI + " system: flow too small", SAI_PL + ": zbyt mały przepływ", B1)
one(492, SAI + " system: flow too small", SAI_PL + ": zbyt mały przepływ", B2)
one(493, "Cooling fan: overspeed, clutch slipping", "Wentylator chłodnicy: nadmierna prędkość, poślizg sprzęgła")
one(494, "Cooling fan: speed too low", "Wentylator chłodnicy: zbyt niska prędkość")
one(495, "Cooling fan: speed too high", "Wentylator chłodnicy: zbyt wysoka prędkość obrotowa")
one(496, EVAP + ": purge flow too large", EVAP_PL + ": zbyt duży przepływ przedmuchu")
one(497, EVAP + ": purge flow too small", EVAP_PL + ": zbyt mały przepływ przedmuchu")
run(498, VENT, ["ctl_low", "ctl_high"])

# -- P05xx: vehicle speed, idle control, auxiliary inputs
run(500, part("Vehicle speed sensor A", "Czujnik prędkości pojazdu A"), ["circuit", "rp", "low", "int"])
one(504, "Brake switch A and B do not agree", "Niezgodność włączników hamulca A i B")
IDLE = part("Idle air control", "Regulacja powietrza biegu jałowego")
one(505, IDLE[0] + " system: fault", IDLE[1] + ": usterka układu")
one(506, IDLE[0] + " system: engine speed lower than expected", IDLE[1] + ": prędkość obrotowa niższa od oczekiwanej")
one(507, IDLE[0] + " system: engine speed higher than expected", IDLE[1] + ": prędkość obrotowa wyższa od oczekiwanej")
run(508, IDLE, LOW_HIGH)
one(510, "Closed-throttle position switch: fault", "Włącznik zamkniętej przepustnicy: usterka")
one(511, IDLE[0] + ": circuit fault", IDLE[1] + ": usterka obwodu")
one(512, "Starter request: circuit fault", "Żądanie rozrusznika: usterka obwodu")
one(513, "Immobilizer key not valid", "Nieprawidłowy klucz immobilizera")
one(514, "Battery temperature sensor: signal out of its expected range or implausible",
    "Czujnik temperatury akumulatora: sygnał poza oczekiwanym zakresem lub niewiarygodny")
run(515, part("Battery temperature sensor", "Czujnik temperatury akumulatora"), ["circuit", "low", "high"])
one(518, IDLE[0] + ": circuit intermittent", IDLE[1] + ": przerywany obwód")
one(519, "Idle speed control system: performance fault", "Układ regulacji biegu jałowego: nieprawidłowe działanie")
run(520, part("Engine oil pressure sensor or switch", "Czujnik lub włącznik ciśnienia oleju silnikowego"), SENSOR4)
one(524, "Engine oil pressure too low", "Zbyt niskie ciśnienie oleju silnikowego")
one(525, "Cruise control servo: control circuit out of its expected range",
    "Siłownik tempomatu: obwód sterowania poza oczekiwanym zakresem")
run(526, part("Fan speed sensor", "Czujnik prędkości wentylatora"), SPEED)
run(530, part("Air-conditioning refrigerant pressure sensor A", "Czujnik ciśnienia czynnika klimatyzacji A"), SENSOR4)
one(534, "Air-conditioning refrigerant charge lost", "Ubytek czynnika chłodniczego klimatyzacji")
run(535, part("Air-conditioning evaporator temperature sensor", "Czujnik temperatury parownika klimatyzacji"), SENSOR)
INTAKE_HEATER = part("Intake air heater A", "Grzałka powietrza dolotowego A")
one(540, INTAKE_HEATER[0] + ": circuit fault", INTAKE_HEATER[1] + ": usterka obwodu")
run(541, INTAKE_HEATER, LOW_HIGH)
one(543, INTAKE_HEATER[0] + ": circuit open", INTAKE_HEATER[1] + ": przerwa w obwodzie")
EGT = part("Exhaust gas temperature sensor", "Czujnik temperatury spalin")
run(544, EGT, ["circuit", "low", "high"], S[(1, 1)])
run(547, EGT, ["circuit", "low", "high"], S[(2, 1)])
run(550, part("Power steering pressure sensor or switch", "Czujnik lub włącznik ciśnienia wspomagania kierownicy"), SENSOR)
run(555, part("Brake booster pressure sensor", "Czujnik ciśnienia wspomagania hamulców"), SENSOR)
one(560, "System voltage: fault", "Napięcie instalacji: usterka")
one(561, "System voltage: unstable", "Napięcie instalacji: niestabilne")
one(562, "System voltage: too low", "Napięcie instalacji: zbyt niskie")
one(563, "System voltage: too high", "Napięcie instalacji: zbyt wysokie")
CRUISE = "Cruise control"
CRUISE_PL = "Tempomat"
one(564, CRUISE + " multi-function input A: circuit fault", CRUISE_PL + ", wejście wielofunkcyjne A: usterka obwodu")
each(565, [("on", "włączenia"), ("off", "wyłączenia"), ("resume", "wznowienia"), ("set", "ustawienia"),
           ("coast", "zwalniania"), ("accelerate", "przyspieszania")],
     CRUISE + " %s signal: fault", CRUISE_PL + ", sygnał %s: usterka")
one(571, "Brake switch A: circuit fault", "Włącznik hamulca A: usterka obwodu")
run(572, part("Brake switch A", "Włącznik hamulca A"), LOW_HIGH)
one(574, CRUISE + " system: vehicle speed too high", CRUISE_PL + ": zbyt wysoka prędkość pojazdu")
run(575, part(CRUISE + " input", CRUISE_PL + ", wejście"), ["circuit", "low", "high"])
run(582, part(CRUISE + " vacuum control", CRUISE_PL + ", sterowanie podciśnieniem"), ACTUATOR)
one(585, CRUISE + " multi-function inputs A and B do not agree",
    CRUISE_PL + ": niezgodność wejść wielofunkcyjnych A i B")
run(586, part(CRUISE + " vent control", CRUISE_PL + ", sterowanie odpowietrzeniem"), ACTUATOR)
run(594, part(CRUISE + " servo", CRUISE_PL + ", siłownik"), ACTUATOR)
run(597, part("Thermostat heater", "Grzałka termostatu"), ACTUATOR)

# -- P06xx: control modules and output circuits
one(600, "Serial communication link: fault", "Łącze komunikacji szeregowej: usterka")
one(601, "Control module: memory checksum error", "Moduł sterujący: błąd sumy kontrolnej pamięci")
one(602, "Control module: programming error", "Moduł sterujący: błąd zaprogramowania")
one(603, "Control module: keep-alive memory error", "Moduł sterujący: błąd pamięci podtrzymywanej")
one(604, "Control module: RAM error", "Moduł sterujący: błąd pamięci RAM")
one(605, "Control module: ROM error", "Moduł sterujący: błąd pamięci ROM")
one(606, "Control module: processor fault", "Moduł sterujący: usterka procesora")
one(607, "Control module: performance fault", "Moduł sterujący: nieprawidłowe działanie")
one(608, "Control module vehicle speed output A: fault", "Wyjście prędkości pojazdu A modułu sterującego: usterka")
one(609, "Control module vehicle speed output B: fault", "Wyjście prędkości pojazdu B modułu sterującego: usterka")
one(610, "Control module: vehicle options error", "Moduł sterujący: błąd opcji pojazdu")
one(611, "Injector control module: performance fault", "Moduł sterowania wtryskiwaczami: nieprawidłowe działanie")
one(612, "Injector control module: relay control fault", "Moduł sterowania wtryskiwaczami: usterka sterowania przekaźnikiem")
one(613, "Transmission control module: processor fault", "Moduł sterowania skrzynią biegów: usterka procesora")
one(614, "Engine and transmission control modules do not match",
    "Niezgodność modułów sterowania silnikiem i skrzynią biegów")
run(615, part("Starter relay", "Przekaźnik rozrusznika"), ["circuit", "low", "high"])
one(618, "Alternative fuel control module: keep-alive memory error",
    "Moduł sterowania paliwem alternatywnym: błąd pamięci podtrzymywanej")
one(619, "Alternative fuel control module: RAM or ROM error",
    "Moduł sterowania paliwem alternatywnym: błąd pamięci RAM lub ROM")
one(620, "Generator control: circuit fault", "Sterowanie alternatorem: usterka obwodu")
one(621, "Generator lamp terminal L: circuit fault", "Zacisk L kontrolki alternatora: usterka obwodu")
one(622, "Generator field terminal F: circuit fault", "Zacisk F wzbudzenia alternatora: usterka obwodu")
one(623, "Generator lamp: control circuit fault", "Kontrolka alternatora: usterka obwodu sterowania")
one(624, "Fuel cap lamp: control circuit fault", "Kontrolka korka wlewu paliwa: usterka obwodu sterowania")
run(625, part("Generator field terminal", "Zacisk wzbudzenia alternatora"), LOW_HIGH)
run(627, part("Fuel pump A", "Pompa paliwa A"), ACTUATOR)
one(630, "Vehicle identification number not programmed or not matching: engine control module",
    "Numer VIN niezaprogramowany lub niezgodny: moduł sterowania silnikiem")
one(631, "Vehicle identification number not programmed or not matching: transmission control module",
    "Numer VIN niezaprogramowany lub niezgodny: moduł sterowania skrzynią biegów")
one(632, "Odometer not programmed: engine control module", "Licznik przebiegu niezaprogramowany: moduł sterowania silnikiem")
one(633, "Immobilizer key not programmed: engine control module",
    "Klucz immobilizera niezaprogramowany: moduł sterowania silnikiem")
one(634, "Control module internal temperature too high", "Zbyt wysoka temperatura wewnętrzna modułu sterującego")
run(635, part("Power steering control", "Sterowanie wspomaganiem kierownicy"), ["circuit", "low", "high"])
one(638, "Throttle actuator control: out of its expected range or performance fault",
    "Sterowanie nastawnikiem przepustnicy: poza zakresem lub nieprawidłowe działanie", B1)
one(639, "Throttle actuator control: out of its expected range or performance fault",
    "Sterowanie nastawnikiem przepustnicy: poza zakresem lub nieprawidłowe działanie", B2)
one(640, "Intake air heater control: circuit fault", "Sterowanie grzałką powietrza dolotowego: usterka obwodu")
REFERENCE = "Sensor reference voltage %s"
REFERENCE_PL = "Napięcie odniesienia czujników %s"
for first, name in ((641, "A"), (651, "B"), (697, "C")):
    run(first, part(REFERENCE % name, REFERENCE_PL % name), ["circ_open", "low", "high"])
one(644, "Driver display serial communication: circuit fault", "Komunikacja szeregowa wyświetlacza kierowcy: usterka obwodu")
run(645, part("Air-conditioning clutch relay", "Przekaźnik sprzęgła klimatyzacji"), ["circuit", "ctl_low", "ctl_high"])
one(648, "Immobilizer lamp: control circuit fault", "Kontrolka immobilizera: usterka obwodu sterowania")
one(649, "Speed control lamp: control circuit fault", "Kontrolka tempomatu: usterka obwodu sterowania")
one(650, "Malfunction indicator lamp: control circuit fault", "Kontrolka usterki silnika: usterka obwodu sterowania")
one(654, "Engine speed output: circuit fault", "Wyjście prędkości obrotowej silnika: usterka obwodu")
one(655, "Engine hot lamp output: control circuit fault", "Wyjście kontrolki przegrzania silnika: usterka obwodu sterowania")
one(656, "Fuel level output: circuit fault", "Wyjście poziomu paliwa: usterka obwodu")
run(657, part("Actuator supply voltage A", "Napięcie zasilania nastawników A"), ["circ_open", "low", "high"])
TUNING = part("Intake manifold tuning valve", "Zawór strojenia kolektora dolotowego")
run(660, TUNING, ACTUATOR, B1)
run(663, TUNING, ACTUATOR, B2)
run(666, part("Control module internal temperature sensor A", "Wewnętrzny czujnik temperatury modułu sterującego A"), SENSOR4)
one(670, "Glow plug module: control circuit fault", "Moduł świec żarowych: usterka obwodu sterowania")
each(671, cylinders(), "Cylinder %s glow plug: circuit fault", "Świeca żarowa cylindra %s: usterka obwodu")
one(683, "Glow plug control module to engine control module communication: circuit fault",
    "Komunikacja modułu świec żarowych ze sterownikiem silnika: usterka obwodu")
one(684, "Glow plug control module to engine control module communication: out of its expected range",
    "Komunikacja modułu świec żarowych ze sterownikiem silnika: poza oczekiwanym zakresem")
POWER_RELAY = part("Engine control module power relay", "Przekaźnik zasilania sterownika silnika")
run(685, POWER_RELAY, ["open", "ctl_low", "ctl_high"])
run(688, POWER_RELAY, ["sense_open", "sense_low", "sense_high"])
for first, fan in ((691, "1"), (693, "2"), (695, "3")):
    run(first, part("Cooling fan " + fan, "Wentylator chłodnicy " + fan), ["ctl_low", "ctl_high"])

# -- P07xx to P09xx: transmission
TRANS, TRANS_PL = "Transmission control system", "Układ sterowania skrzynią biegów"
one(700, TRANS + ": fault reported by the transmission module", TRANS_PL + ": usterka zgłoszona przez moduł skrzyni")
one(701, TRANS + ": out of its expected range or performance fault", TRANS_PL + ": poza zakresem lub nieprawidłowe działanie")
one(702, TRANS + ": electrical fault", TRANS_PL + ": usterka elektryczna")
one(703, "Brake switch B: circuit fault", "Włącznik hamulca B: usterka obwodu")
one(704, "Clutch switch input: circuit fault", "Wejście włącznika sprzęgła: usterka obwodu")
run(705, part("Transmission range sensor", "Czujnik zakresu skrzyni biegów"), SENSOR)
run(710, part("Transmission fluid temperature sensor A", "Czujnik temperatury oleju skrzyni biegów A"), SENSOR)
run(715, part("Input or turbine speed sensor A", "Czujnik prędkości wałka wejściowego lub turbiny A"), SPEED)
one(719, "Brake switch B: circuit voltage too low", "Włącznik hamulca B: zbyt niskie napięcie w obwodzie")
run(720, part("Output speed sensor", "Czujnik prędkości wałka wyjściowego"), SPEED)
one(724, "Brake switch B: circuit voltage too high", "Włącznik hamulca B: zbyt wysokie napięcie w obwodzie")
run(725, part("Engine speed input", "Wejście prędkości obrotowej silnika"), SPEED)
one(729, "Gear 6: wrong ratio", "Bieg 6: nieprawidłowe przełożenie")
one(730, "Wrong gear ratio", "Nieprawidłowe przełożenie")
each(731, [(str(g), str(g)) for g in range(1, 6)], "Gear %s: wrong ratio", "Bieg %s: nieprawidłowe przełożenie")
one(736, "Reverse gear: wrong ratio", "Bieg wsteczny: nieprawidłowe przełożenie")
run(737, part("Transmission module engine speed output", "Wyjście prędkości obrotowej modułu skrzyni biegów"),
    ["circuit", "low", "high"])
run(740, part("Torque converter clutch", "Sprzęgło przekładni hydrokinetycznej"), SOLENOID)
for first, name in ((745, "A"), (775, "B"), (795, "C")):
    run(first, part("Pressure control solenoid " + name, "Elektrozawór regulacji ciśnienia " + name), SOLENOID)
for first, name in ((750, "A"), (755, "B"), (760, "C"), (765, "D"), (770, "E")):
    run(first, part("Shift solenoid " + name, "Elektrozawór zmiany biegów " + name), SOLENOID)
one(780, "Gear shift: fault", "Zmiana biegu: usterka")
each(781, [("1-2", "1-2"), ("2-3", "2-3"), ("3-4", "3-4"), ("4-5", "4-5")], "Shift %s: fault",
     "Zmiana biegu %s: usterka")
run(785, part("Shift or timing solenoid", "Elektrozawór zmiany biegów lub synchronizacji"), SENSOR)
one(790, "Normal or performance mode switch: circuit fault", "Przełącznik trybu normalnego lub sportowego: usterka obwodu")
run(791, part("Intermediate shaft speed sensor A", "Czujnik prędkości wałka pośredniego A"), SPEED)

one(800, "Transfer case control system: fault reported", "Układ sterowania skrzynką rozdzielczą: zgłoszona usterka")
one(801, "Reverse inhibit control: circuit fault", "Blokada biegu wstecznego: usterka obwodu sterowania")
one(802, "Transmission fault lamp request: circuit open", "Żądanie kontrolki usterki skrzyni biegów: przerwa w obwodzie")
one(803, "Skip-shift solenoid: control circuit fault", "Elektrozawór pomijania biegu: usterka obwodu sterowania")
one(804, "Skip-shift lamp: control circuit fault", "Kontrolka pomijania biegu: usterka obwodu sterowania")
run(805, part("Clutch position sensor", "Czujnik położenia sprzęgła"), SENSOR)
one(810, "Clutch position control error", "Błąd sterowania położeniem sprzęgła")
one(811, "Clutch slipping too much", "Nadmierny poślizg sprzęgła")
one(812, "Reverse input: circuit fault", "Wejście biegu wstecznego: usterka obwodu")
one(813, "Reverse output: circuit fault", "Wyjście biegu wstecznego: usterka obwodu")
one(814, "Transmission range display: circuit fault", "Wyświetlacz zakresu skrzyni biegów: usterka obwodu")
one(815, "Upshift switch: circuit fault", "Przełącznik zmiany biegu w górę: usterka obwodu")
one(816, "Downshift switch: circuit fault", "Przełącznik zmiany biegu w dół: usterka obwodu")
one(817, "Starter disable: circuit fault", "Blokada rozrusznika: usterka obwodu")
one(818, "Driveline disconnect switch input: circuit fault", "Wejście przełącznika rozłączenia napędu: usterka obwodu")
one(819, "Up and down shift switches do not agree with the transmission range",
    "Przełączniki zmiany biegów niezgodne z zakresem skrzyni biegów")
one(820, "Gear lever X-Y position sensor: circuit fault", "Czujnik położenia X-Y dźwigni zmiany biegów: usterka obwodu")
one(821, "Gear lever X position: circuit fault", "Położenie X dźwigni zmiany biegów: usterka obwodu")
one(822, "Gear lever Y position: circuit fault", "Położenie Y dźwigni zmiany biegów: usterka obwodu")
one(823, "Gear lever X position: circuit intermittent", "Położenie X dźwigni zmiany biegów: przerywany obwód")
one(824, "Gear lever Y position: circuit intermittent", "Położenie Y dźwigni zmiany biegów: przerywany obwód")
one(825, "Gear lever push-pull switch: fault", "Przełącznik pchnij-pociągnij dźwigni zmiany biegów: usterka")
run(826, part("Up and down shift switch", "Przełącznik zmiany biegów w górę i w dół"), ["circuit", "low", "high"])
one(829, "Shift 5-6: fault", "Zmiana biegu 5-6: usterka")
run(830, part("Clutch pedal switch A", "Włącznik pedału sprzęgła A"), ["circuit", "low", "high"])
run(833, part("Clutch pedal switch B", "Włącznik pedału sprzęgła B"), ["circuit", "low", "high"])
run(836, part("Four-wheel-drive switch", "Przełącznik napędu na cztery koła"), SENSOR4)
FLUID = "Transmission fluid pressure sensor or switch %s"
FLUID_PL = "Czujnik lub włącznik ciśnienia oleju skrzyni biegów %s"
for first, name in ((840, "A"), (845, "B"), (870, "C"), (875, "D")):
    run(first, part(FLUID % name, FLUID_PL % name), SENSOR)
run(850, part("Park or neutral switch input", "Wejście włącznika położenia P lub N"), ["circuit", "low", "high"])
run(853, part("Drive switch input", "Wejście włącznika położenia D"), ["circuit", "low", "high"])
run(856, part("Traction control input signal", "Sygnał wejściowy układu kontroli trakcji"), SENSOR4)
run(860, part("Gear shift module communication", "Komunikacja modułu zmiany biegów"), ["circuit", "low", "high"])
run(864, part("Transmission control module communication", "Komunikacja modułu sterowania skrzynią biegów"),
    ["rp", "low", "high"])
one(863, "Transmission control module communication: circuit fault",
    "Komunikacja modułu sterowania skrzynią biegów: usterka obwodu")
one(867, "Transmission fluid pressure: fault", "Ciśnienie oleju skrzyni biegów: usterka")
one(868, "Transmission fluid pressure: too low", "Ciśnienie oleju skrzyni biegów: zbyt niskie")
one(869, "Transmission fluid pressure: too high", "Ciśnienie oleju skrzyni biegów: zbyt wysokie")
run(880, part("Transmission module power input signal", "Sygnał zasilania modułu skrzyni biegów"), SENSOR)
TCM_RELAY = part("Transmission module power relay", "Przekaźnik zasilania modułu skrzyni biegów")
run(885, TCM_RELAY, ACTUATOR)
run(888, part("Transmission module power relay sense", "Obwód pomiarowy przekaźnika zasilania modułu skrzyni biegów"), SENSOR)
one(893, "Several gears engaged at once", "Kilka biegów włączonych jednocześnie")
one(894, "Transmission component slipping", "Poślizg elementu skrzyni biegów")
one(895, "Shift time too short", "Zbyt krótki czas zmiany biegu")
one(896, "Shift time too long", "Zbyt długi czas zmiany biegu")
one(897, "Transmission fluid worn out", "Zużyty olej skrzyni biegów")
run(898, part("Transmission fault lamp request", "Żądanie kontrolki usterki skrzyni biegów"), LOW_HIGH)

run(900, part("Clutch actuator", "Siłownik sprzęgła"), ACTUATOR4)
run(904, part("Gate select position", "Położenie wyboru kulisy"), SENSOR)
one(909, "Gate select control error", "Błąd sterowania wyborem kulisy")
run(910, part("Gate select actuator", "Siłownik wyboru kulisy"), ACTUATOR4)
run(914, part("Gear shift position", "Położenie zmiany biegu"), SENSOR)
one(919, "Gear shift position control error", "Błąd sterowania położeniem zmiany biegu")
run(920, part("Gear shift forward actuator", "Siłownik zmiany biegu do przodu"), ACTUATOR4)
run(924, part("Gear shift reverse actuator", "Siłownik zmiany biegu do tyłu"), ACTUATOR4)
run(928, part("Gear shift lock solenoid", "Elektrozawór blokady zmiany biegu"), ACTUATOR4)
run(932, part("Hydraulic pressure sensor", "Czujnik ciśnienia hydraulicznego"), SENSOR)
run(937, part("Hydraulic oil temperature sensor", "Czujnik temperatury oleju hydraulicznego"), SENSOR)
one(942, "Hydraulic pressure unit: fault", "Zespół ciśnienia hydraulicznego: usterka")
one(943, "Hydraulic pressure unit: cycling period too short", "Zespół ciśnienia hydraulicznego: zbyt krótki cykl pracy")
one(944, "Hydraulic pressure lost", "Utrata ciśnienia hydraulicznego")
run(945, part("Hydraulic pump relay", "Przekaźnik pompy hydraulicznej"), ACTUATOR4)
one(949, "Automated manual gearbox: adaptive learning not complete",
    "Zautomatyzowana skrzynia manualna: adaptacja nieukończona")
run(950, part("Automated manual gearbox control", "Sterowanie zautomatyzowaną skrzynią manualną"), SENSOR)
run(955, part("Automated manual gearbox mode", "Tryb zautomatyzowanej skrzyni manualnej"), SENSOR)
for first, name in ((960, "A"), (964, "B"), (968, "C")):
    run(first, part("Pressure control solenoid %s" % name, "Elektrozawór regulacji ciśnienia %s" % name), ACTUATOR4)
for first, name in ((972, "A"), (975, "B"), (978, "C"), (981, "D"), (984, "E"), (997, "F")):
    run(first, part("Shift solenoid %s" % name, "Elektrozawór zmiany biegów %s" % name), ["ctl_rp", "ctl_low", "ctl_high"])
for first, name in ((987, "E"), (992, "F")):
    run(first, part(FLUID % name, FLUID_PL % name), SENSOR)

# -- P20xx to P22xx: fuel and air metering, auxiliary emission controls
for bank, base in ((1, 2000), (2, 2001)):
    one(base, "NOx trap: efficiency below threshold", "Pochłaniacz NOx: sprawność poniżej progu", qualifier(bank))
    one(base + 2, "Particulate filter: efficiency below threshold", "Filtr cząstek stałych: sprawność poniżej progu",
        qualifier(bank))
RUNNER = part("Intake manifold runner control", "Sterowanie kanałami kolektora dolotowego")
one(2004, RUNNER[0] + ": stuck open", RUNNER[1] + ": zablokowanie w położeniu otwartym", B1)
one(2005, RUNNER[0] + ": stuck open", RUNNER[1] + ": zablokowanie w położeniu otwartym", B2)
one(2006, RUNNER[0] + ": stuck closed", RUNNER[1] + ": zablokowanie w położeniu zamkniętym", B1)
one(2007, RUNNER[0] + ": stuck closed", RUNNER[1] + ": zablokowanie w położeniu zamkniętym", B2)
run(2008, RUNNER, ACTUATOR, B1)
run(2011, RUNNER, ACTUATOR, B2)
RUNNER_SENSOR = part("Intake manifold runner position sensor or switch",
                     "Czujnik lub włącznik położenia kanałów kolektora dolotowego")
run(2014, RUNNER_SENSOR, SENSOR, B1)
run(2019, RUNNER_SENSOR, SENSOR, B2)
run(2024, part("Evaporative fuel vapour temperature sensor", "Czujnik temperatury oparów paliwa"),
    ["circuit", "perf", "low", "high", "int"])
one(2029, "Fuel-fired heater switched off", "Nagrzewnica paliwowa wyłączona")
one(2030, "Fuel-fired heater: performance fault", "Nagrzewnica paliwowa: nieprawidłowe działanie")
run(2031, EGT, ["circuit", "low", "high"], S[(1, 2)])
run(2034, EGT, ["circuit", "low", "high"], S[(2, 2)])
run(2037, part("Reductant injection air pressure sensor", "Czujnik ciśnienia powietrza wtrysku reduktora"), SENSOR)
run(2042, part("Reductant temperature sensor", "Czujnik temperatury reduktora"), SENSOR)
for first, (unit, bank) in zip((2047, 2050, 2053, 2056), ((1, 1), (1, 2), (2, 1), (2, 2))):
    run(first, part("Reductant injector, unit %d" % unit, "Wtryskiwacz reduktora, jednostka %d" % unit), ACTUATOR,
        qualifier(bank))
run(2059, part("Reductant injection air pump", "Pompa powietrza wtrysku reduktora"), ACTUATOR)
run(2062, part("Reductant supply", "Zasilanie reduktorem"), ACTUATOR)
run(2065, part("Fuel level sensor B", "Czujnik poziomu paliwa B"), SENSOR)
one(2070, "Intake manifold tuning valve: stuck open", "Zawór strojenia kolektora dolotowego: zablokowanie w położeniu otwartym")
one(2071, "Intake manifold tuning valve: stuck closed", "Zawór strojenia kolektora dolotowego: zablokowanie w położeniu zamkniętym")
one(2072, "Electronic throttle control: blocked by ice", "Elektroniczne sterowanie przepustnicą: zablokowanie przez lód")
one(2073, "Manifold pressure or air flow does not agree with throttle position at idle",
    "Ciśnienie w kolektorze lub przepływ powietrza niezgodne z położeniem przepustnicy na biegu jałowym")
one(2074, "Manifold pressure or air flow does not agree with throttle position at higher load",
    "Ciśnienie w kolektorze lub przepływ powietrza niezgodne z położeniem przepustnicy przy większym obciążeniu")
run(2075, part("Intake manifold tuning valve position sensor or switch",
               "Czujnik lub włącznik położenia zaworu strojenia kolektora dolotowego"), SENSOR)
for first, key in ((2080, (1, 1)), (2082, (2, 1)), (2084, (1, 2)), (2086, (2, 2))):
    run(first, EGT, ["rp", "int"], S[key])
for first, (cam, bank) in zip(range(2088, 2096, 2), (("A", 1), ("B", 1), ("A", 2), ("B", 2))):
    run(first, part('Camshaft "%s" position actuator' % cam, 'Nastawnik położenia wałka rozrządu "%s"' % cam),
        ["ctl_low", "ctl_high"], qualifier(bank))
for first, bank in ((2096, 1), (2098, 2)):
    one(first, "Fuel trim after the catalyst: mixture too lean", "Korekta składu za katalizatorem: zbyt uboga mieszanka",
        qualifier(bank))
    one(first + 1, "Fuel trim after the catalyst: mixture too rich", "Korekta składu za katalizatorem: zbyt bogata mieszanka",
        qualifier(bank))
THROTTLE = "Throttle actuator control"
THROTTLE_PL = "Sterowanie nastawnikiem przepustnicy"
run(2100, part(THROTTLE + " motor", THROTTLE_PL + ", silnik"), ["open", "ctl_rp", "low", "high"])
one(2104, THROTTLE + ": idle forced", THROTTLE_PL + ": wymuszony bieg jałowy")
one(2105, THROTTLE + ": engine shut-down forced", THROTTLE_PL + ": wymuszone wyłączenie silnika")
one(2106, THROTTLE + ": power limited", THROTTLE_PL + ": ograniczona moc")
one(2107, THROTTLE + " module: processor fault", THROTTLE_PL + ", moduł: usterka procesora")
one(2108, THROTTLE + " module: performance fault", THROTTLE_PL + ", moduł: nieprawidłowe działanie")
one(2110, THROTTLE + ": engine speed limited", THROTTLE_PL + ": ograniczona prędkość obrotowa")
one(2111, THROTTLE + ": stuck open", THROTTLE_PL + ": zablokowanie w położeniu otwartym")
one(2112, THROTTLE + ": stuck closed", THROTTLE_PL + ": zablokowanie w położeniu zamkniętym")
PEDAL = "Throttle or pedal position sensor %s"
PEDAL_PL = "Czujnik położenia przepustnicy lub pedału %s"
for number, name in ((2109, "A"), (2113, "B"), (2114, "C"), (2115, "D"), (2116, "E"), (2117, "F")):
    one(number, (PEDAL % name) + ": lower stop not as expected", (PEDAL_PL % name) + ": nieprawidłowe położenie minimalne")
for number, name in ((2163, "A"), (2164, "B"), (2165, "C"), (2166, "D"), (2167, "E"), (2168, "F")):
    one(number, (PEDAL % name) + ": upper stop not as expected", (PEDAL_PL % name) + ": nieprawidłowe położenie maksymalne")
one(2118, THROTTLE + " motor: current out of its expected range", THROTTLE_PL + ", silnik: prąd poza oczekiwanym zakresem")
one(2119, THROTTLE + " throttle body: out of its expected range", THROTTLE_PL + ", korpus przepustnicy: poza oczekiwanym zakresem")
for first, name in ((2120, "D"), (2125, "E"), (2130, "F")):
    run(first, part(PEDAL % name, PEDAL_PL % name), SENSOR)
each(2135, [("A and B", "A i B"), ("A and C", "A i C"), ("B and C", "B i C"), ("D and E", "D i E"),
            ("D and F", "D i F"), ("E and F", "E i F")],
     "Throttle or pedal position sensors %s: voltages do not agree",
     "Czujniki położenia przepustnicy lub pedału %s: niezgodne napięcia")
run(2141, part("Exhaust gas recirculation throttle", "Przepustnica recyrkulacji spalin"), ["ctl_low", "ctl_high"])
run(2143, part("Exhaust gas recirculation vent", "Odpowietrzenie recyrkulacji spalin"), ACTUATOR)
for first, group in ((2146, "A"), (2149, "B"), (2152, "C"), (2155, "D")):
    run(first, part("Injector group %s supply voltage" % group, "Napięcie zasilania grupy wtryskiwaczy %s" % group),
        ["circ_open", "low", "high"])
run(2158, part("Vehicle speed sensor B", "Czujnik prędkości pojazdu B"), ["circuit", "rp", "low", "int"])
one(2162, "Vehicle speed sensors A and B do not agree", "Niezgodność czujników prędkości pojazdu A i B")
run(2169, part("Exhaust pressure regulator vent solenoid", "Elektrozawór odpowietrzenia regulatora ciśnienia spalin"), ACTUATOR)
one(2172, THROTTLE + ": sudden high air flow detected", THROTTLE_PL + ": wykryto nagły duży przepływ powietrza")
one(2173, THROTTLE + ": high air flow detected", THROTTLE_PL + ": wykryto duży przepływ powietrza")
one(2174, THROTTLE + ": sudden low air flow detected", THROTTLE_PL + ": wykryto nagły mały przepływ powietrza")
one(2175, THROTTLE + ": low air flow detected", THROTTLE_PL + ": wykryto mały przepływ powietrza")
one(2176, THROTTLE + ": idle position not learned", THROTTLE_PL + ": nie nauczono położenia biegu jałowego")
for first, (en, pl) in ((2177, ("off idle", "poza biegiem jałowym")), (2187, ("at idle", "na biegu jałowym")),
                        (2191, ("at higher load", "przy większym obciążeniu"))):
    for offset, (bank, lean) in enumerate(((1, True), (1, False), (2, True), (2, False))):
        one(first + offset, "Mixture too %s %s" % ("lean" if lean else "rich", en),
            "Zbyt %s mieszanka %s" % ("uboga" if lean else "bogata", pl), qualifier(bank))
one(2181, "Cooling system: performance fault", "Układ chłodzenia: nieprawidłowe działanie")
run(2182, part("Engine coolant temperature sensor 2", "Czujnik temperatury cieczy chłodzącej 2"), SENSOR)
for number, key, lean in ((2195, (1, 1), True), (2196, (1, 1), False), (2197, (2, 1), True), (2198, (2, 1), False),
                          (2270, (1, 2), True), (2271, (1, 2), False), (2272, (2, 2), True), (2273, (2, 2), False),
                          (2274, (1, 3), True), (2275, (1, 3), False), (2276, (2, 3), True), (2277, (2, 3), False)):
    one(number, "Oxygen sensor signal: stuck %s" % ("lean" if lean else "rich"),
        "Sygnał sondy lambda: stale %s mieszanka" % ("uboga" if lean else "bogata"), S[key])
one(2199, "Intake air temperature sensors 1 and 2 do not agree", "Niezgodność czujników temperatury powietrza zasysanego 1 i 2")
NOX = part("NOx sensor", "Czujnik NOx")
NOX_HEATER = part("NOx sensor heater", "Grzałka czujnika NOx")
NOX_SENSE = part("NOx sensor heater sense", "Obwód pomiarowy grzałki czujnika NOx")
for base, bank in ((2200, 1), (2213, 2)):
    run(base, NOX, SENSOR, qualifier(bank))
    run(base + 5, NOX_HEATER, ACTUATOR, qualifier(bank))
    run(base + 8, NOX_SENSE, SENSOR, qualifier(bank))
run(2226, part("Barometric pressure", "Ciśnienie atmosferyczne"), SENSOR)
for number, key in zip(range(2231, 2237), ((1, 1), (1, 2), (1, 3), (2, 1), (2, 2), (2, 3))):
    one(number, "Oxygen sensor signal circuit shorted to heater circuit",
        "Zwarcie obwodu sygnału sondy lambda z obwodem grzałki", S[key])
POSITIVE = part("Oxygen sensor positive current control", "Sterowanie prądem dodatnim sondy lambda")
NEGATIVE = part("Oxygen sensor negative current control", "Sterowanie prądem ujemnym sondy lambda")
O2_REFERENCE = part("Oxygen sensor reference voltage", "Napięcie odniesienia sondy lambda")
run(2237, POSITIVE, ["circ_open", "low", "high"], S[(1, 1)])
run(2240, POSITIVE, ["circ_open", "low", "high"], S[(2, 1)])
run(2243, O2_REFERENCE, ["open", "rp", "low", "high"], S[(1, 1)])
run(2247, O2_REFERENCE, ["open", "rp", "low", "high"], S[(2, 1)])
run(2251, NEGATIVE, ["circ_open", "low", "high"], S[(1, 1)])
run(2254, NEGATIVE, ["circ_open", "low", "high"], S[(2, 1)])
run(2257, part(SAI + " control A", "Sterowanie wtryskiem powietrza wtórnego A"), LOW_HIGH)
run(2259, part(SAI + " control B", "Sterowanie wtryskiem powietrza wtórnego B"), LOW_HIGH)
one(2261, "Turbocharger or supercharger bypass valve: mechanical fault",
    "Zawór obejściowy turbosprężarki lub sprężarki: usterka mechaniczna")
one(2262, "Boost pressure not detected: mechanical fault", "Nie wykryto ciśnienia doładowania: usterka mechaniczna")
one(2263, "Turbocharger or supercharger boost system: performance fault",
    "Układ doładowania: nieprawidłowe działanie")
run(2264, part("Water-in-fuel sensor", "Czujnik wody w paliwie"), SENSOR)
one(2269, "Water found in the fuel", "Wykryto wodę w paliwie")
one(2278, "Oxygen sensor signals swapped between bank 1 sensor 3 and bank 2 sensor 3",
    "Zamienione sygnały sond lambda: rząd 1 czujnik 3 i rząd 2 czujnik 3")
one(2279, "Intake air system leak", "Nieszczelność układu dolotowego")
one(2280, "Air flow restricted or air leak between the air filter and the air flow sensor",
    "Ograniczony przepływ lub nieszczelność między filtrem powietrza a przepływomierzem")
one(2281, "Air leak between the air flow sensor and the throttle body",
    "Nieszczelność między przepływomierzem a korpusem przepustnicy")
one(2282, "Air leak between the throttle body and the intake valves",
    "Nieszczelność między korpusem przepustnicy a zaworami dolotowymi")
run(2283, part("Injector control pressure sensor", "Czujnik ciśnienia sterowania wtryskiwaczami"), SENSOR)
ICP, ICP_PL = "Injector control pressure", "Ciśnienie sterowania wtryskiwaczami"
one(2288, ICP + ": too high", ICP_PL + ": zbyt wysokie")
one(2289, ICP + ": too high with the engine off", ICP_PL + ": zbyt wysokie przy wyłączonym silniku")
one(2290, ICP + ": too low", ICP_PL + ": zbyt niskie")
one(2291, ICP + ": too low while cranking", ICP_PL + ": zbyt niskie podczas rozruchu")
one(2292, ICP + ": erratic", ICP_PL + ": niestabilne")
one(2293, "Fuel pressure regulator 2: performance fault", "Regulator ciśnienia paliwa 2: nieprawidłowe działanie")
run(2294, part("Fuel pressure regulator 2", "Regulator ciśnienia paliwa 2"), ACTUATOR)
one(2297, "Oxygen sensor: out of its range while decelerating", "Sonda lambda: poza zakresem podczas hamowania silnikiem",
    S[(1, 1)])
one(2298, "Oxygen sensor: out of its range while decelerating", "Sonda lambda: poza zakresem podczas hamowania silnikiem",
    S[(2, 1)])
one(2299, "Brake pedal and accelerator pedal positions do not fit together",
    "Położenia pedału hamulca i pedału przyspieszenia wykluczają się")

# -- P23xx: ignition
for index, (coil, _) in enumerate(letters("L")):
    base = 2300 + 3 * index
    coil_part = part("Ignition coil %s" % coil, "Cewka zapłonowa %s" % coil)
    one(base, coil_part[0] + ": primary control circuit voltage too low",
        coil_part[1] + ": zbyt niskie napięcie w obwodzie sterowania uzwojenia pierwotnego")
    one(base + 1, coil_part[0] + ": primary control circuit voltage too high",
        coil_part[1] + ": zbyt wysokie napięcie w obwodzie sterowania uzwojenia pierwotnego")
    one(base + 2, coil_part[0] + ": secondary circuit fault", coil_part[1] + ": usterka obwodu wtórnego")
each(2336, cylinders(), "Cylinder %s: knock above threshold", "Cylinder %s: spalanie stukowe powyżej progu")

# -- P24xx: auxiliary emission controls
LEAK_PUMP = part("Evaporative leak detection pump", "Pompa wykrywania nieszczelności układu odparowania paliwa")
run(2400, LEAK_PUMP, ACTUATOR)
run(2403, LEAK_PUMP, ["sense_open", "rp", "sense_low", "sense_high", "int"])
one(2408, "Fuel cap sensor or switch: circuit fault", "Czujnik lub włącznik korka wlewu paliwa: usterka obwodu")
one(2409, "Fuel cap sensor or switch: circuit intermittent", "Czujnik lub włącznik korka wlewu paliwa: przerywany obwód")
run(2410, part("Fuel cap lock", "Blokada korka wlewu paliwa"), ["circuit", "low", "high"])
one(2413, "Exhaust gas recirculation system: performance fault", "Układ recyrkulacji spalin: nieprawidłowe działanie")
one(2414, "Oxygen sensor: exhaust sample error", "Sonda lambda: błąd próbki spalin", S[(1, 1)])
one(2415, "Oxygen sensor: exhaust sample error", "Sonda lambda: błąd próbki spalin", S[(2, 1)])
one(2416, "Oxygen sensor signals swapped between sensor 2 and sensor 3", "Zamienione sygnały sond lambda 2 i 3", B1)
one(2417, "Oxygen sensor signals swapped between sensor 2 and sensor 3", "Zamienione sygnały sond lambda 2 i 3", B2)
run(2418, part("Evaporative switching valve", "Zawór przełączający układu odparowania paliwa"), ACTUATOR)
one(2421, "Evaporative vent valve: stuck open", "Zawór odpowietrzenia układu odparowania paliwa: zablokowanie w położeniu otwartym")
one(2422, "Evaporative vent valve: stuck closed", "Zawór odpowietrzenia układu odparowania paliwa: zablokowanie w położeniu zamkniętym")
one(2423, "Hydrocarbon adsorption catalyst: efficiency below threshold",
    "Katalizator adsorpcji węglowodorów: sprawność poniżej progu", B1)
one(2424, "Hydrocarbon adsorption catalyst: efficiency below threshold",
    "Katalizator adsorpcji węglowodorów: sprawność poniżej progu", B2)
run(2425, part("Exhaust gas recirculation cooling valve", "Zawór chłodzenia recyrkulacji spalin"), ACTUATOR)
one(2428, "Exhaust gas temperature too high", "Zbyt wysoka temperatura spalin", B1)
one(2429, "Exhaust gas temperature too high", "Zbyt wysoka temperatura spalin", B2)
SAI_SENSOR = part(SAI + " air flow or pressure sensor", "Czujnik przepływu lub ciśnienia powietrza wtórnego")
run(2430, SAI_SENSOR, SENSOR, B1)
run(2435, SAI_SENSOR, SENSOR, B2)
SAI_VALVE = part(SAI + " switching valve", "Zawór przełączający powietrza wtórnego")
SAI_PUMP = part(SAI + " pump", "Pompa powietrza wtórnego")
for first, bank in ((2440, 1), (2442, 2)):
    run(first, SAI_VALVE, ["stuck_open", "stuck_closed"], qualifier(bank))
for first, bank in ((2444, 1), (2446, 2)):
    run(first, SAI_PUMP, ["stuck_on", "stuck_off"], qualifier(bank))

# -- P25xx: auxiliary inputs
run(2500, part("Generator lamp terminal L", "Zacisk L kontrolki alternatora"), LOW_HIGH)
one(2502, "Charging system voltage: fault", "Napięcie ładowania: usterka")
one(2503, "Charging system voltage: too low", "Napięcie ładowania: zbyt niskie")
one(2504, "Charging system voltage: too high", "Napięcie ładowania: zbyt wysokie")
run(2505, part("Engine control module power input signal", "Sygnał zasilania sterownika silnika"), SENSOR)
run(2510, part("Engine control module power relay sense", "Obwód pomiarowy przekaźnika zasilania sterownika silnika"),
    ["rp", "int"])
run(2512, part("Event data recorder request", "Żądanie rejestratora zdarzeń"), ["circ_open", "low", "high"])
run(2515, part("Air-conditioning refrigerant pressure sensor B", "Czujnik ciśnienia czynnika klimatyzacji B"), SENSOR4)
run(2519, part("Air-conditioning request A", "Żądanie klimatyzacji A"), ["circuit", "low", "high"])
run(2522, part("Air-conditioning request B", "Żądanie klimatyzacji B"), ["circuit", "low", "high"])
run(2525, part("Vacuum reservoir pressure sensor", "Czujnik ciśnienia zbiornika podciśnienia"), SENSOR)
for first, (en, pl) in ((2530, ("run", "zapłonu")), (2533, ("run or start", "zapłonu lub rozruchu")),
                        (2536, ("accessory", "odbiorników"))):
    run(first, part("Ignition switch %s position" % en, "Położenie %s stacyjki" % pl), ["circuit", "low", "high"])
run(2539, part("Low-pressure fuel system sensor", "Czujnik niskiego ciśnienia układu paliwowego"), SENSOR)
run(2544, part("Torque management request input signal A", "Sygnał żądania zarządzania momentem A"), SENSOR4)
run(2548, part("Torque management request input signal B", "Sygnał żądania zarządzania momentem B"), SENSOR4)
run(2552, part("Throttle or fuel inhibit", "Blokada przepustnicy lub paliwa"), SENSOR4)
run(2556, part("Engine coolant level sensor or switch", "Czujnik lub włącznik poziomu cieczy chłodzącej"), SENSOR4)
one(2560, "Engine coolant level too low", "Zbyt niski poziom cieczy chłodzącej")
one(2561, "Air-conditioning module asks for the fault lamp", "Moduł klimatyzacji żąda włączenia kontrolki usterki")
run(2562, part("Turbocharger boost control position sensor", "Czujnik położenia sterowania doładowaniem"), SENSOR)
run(2567, part("Direct ozone reduction catalyst temperature sensor",
               "Czujnik temperatury katalizatora bezpośredniej redukcji ozonu"), SENSOR)
run(2572, part("Direct ozone reduction catalyst deterioration sensor",
               "Czujnik zużycia katalizatora bezpośredniej redukcji ozonu"), SENSOR)
one(2577, "Direct ozone reduction catalyst: efficiency below threshold",
    "Katalizator bezpośredniej redukcji ozonu: sprawność poniżej progu")

# -- P26xx: control modules and output circuits
run(2600, part("Coolant pump", "Pompa cieczy chłodzącej"), ACTUATOR4)
one(2604, "Intake air heater A: circuit out of its expected range", "Grzałka powietrza dolotowego A: obwód poza oczekiwanym zakresem")
one(2605, "Intake air heater A: circuit open", "Grzałka powietrza dolotowego A: przerwa w obwodzie")
run(2606, part("Intake air heater B", "Grzałka powietrza dolotowego B"), ["rp", "low", "high"])
one(2609, "Intake air heater system: performance fault", "Układ grzałek powietrza dolotowego: nieprawidłowe działanie")
one(2610, "Engine control module engine-off timer: performance fault",
    "Licznik czasu postoju w sterowniku silnika: nieprawidłowe działanie")
run(2611, part("Air-conditioning refrigerant distribution valve", "Zawór rozdziału czynnika klimatyzacji"), ACTUATOR)
run(2614, part("Camshaft position signal output", "Wyjście sygnału położenia wałka rozrządu"), ["circ_open", "low", "high"])
run(2617, part("Crankshaft position signal output", "Wyjście sygnału położenia wału korbowego"), ["circ_open", "low", "high"])
run(2620, part("Throttle position output", "Wyjście położenia przepustnicy"), ["circ_open", "low", "high"])
run(2623, part("Injector control pressure regulator", "Regulator ciśnienia sterowania wtryskiwaczami"), ACTUATOR)
PUMPING = part("Oxygen sensor pumping current trim", "Korekta prądu pompującego sondy lambda")
run(2626, PUMPING, ["circ_open", "low", "high"], S[(1, 1)])
run(2629, PUMPING, ["circ_open", "low", "high"], S[(2, 1)])
run(2632, part("Fuel pump B", "Pompa paliwa B"), ACTUATOR)
one(2635, "Fuel pump A: flow too small or performance fault", "Pompa paliwa A: zbyt mały wydatek lub nieprawidłowe działanie")
one(2636, "Fuel pump B: flow too small or performance fault", "Pompa paliwa B: zbyt mały wydatek lub nieprawidłowe działanie")
run(2637, part("Torque management feedback signal A", "Sygnał zwrotny zarządzania momentem A"), SENSOR4)
run(2641, part("Torque management feedback signal B", "Sygnał zwrotny zarządzania momentem B"), SENSOR4)
for first, (arm, bank) in zip((2645, 2650, 2655, 2660), (("A", 1), ("B", 1), ("A", 2), ("B", 2))):
    run(first, part('Rocker arm actuator "%s"' % arm, 'Nastawnik dźwigienki zaworowej "%s"' % arm),
        ["open", "stuck_off", "stuck_on", "ctl_low", "ctl_high"], qualifier(bank))
run(2665, part("Fuel shut-off valve B", "Zawór odcięcia paliwa B"), ACTUATOR)
one(2668, "Fuel mode lamp: control circuit fault", "Kontrolka trybu paliwa: usterka obwodu sterowania")
run(2669, part("Actuator supply voltage B", "Napięcie zasilania nastawników B"), ["circ_open", "low", "high"])
one(2672, "Injection pump: timing offset", "Pompa wtryskowa: przesunięcie kąta wtrysku")
run(2673, part("Injection pump calibration", "Kalibracja pompy wtryskowej"), ["circ_open", "low", "high"])
run(2676, part("Air cleaner inlet control", "Sterowanie wlotem filtra powietrza"), ACTUATOR)
run(2679, part("Engine coolant bypass valve", "Zawór obejściowy cieczy chłodzącej"), ACTUATOR)
one(2682, "Engine coolant bypass valve position sensor: circuit fault",
    "Czujnik położenia zaworu obejściowego cieczy chłodzącej: usterka obwodu")
one(2683, "Engine coolant temperature sensor 3: circuit fault", "Czujnik temperatury cieczy chłodzącej 3: usterka obwodu")
run(2684, part("Actuator supply voltage C", "Napięcie zasilania nastawników C"), ["circ_open", "low", "high"])
run(2687, part("Fuel supply heater", "Grzałka zasilania paliwem"), ACTUATOR)

# -- P27xx: transmission
each(2700, letters("F"), "Transmission friction element %s: apply time out of its expected range",
     "Element cierny skrzyni biegów %s: czas włączania poza oczekiwanym zakresem")
run(2706, part("Shift solenoid F", "Elektrozawór zmiany biegów F"), SOLENOID)
one(2711, "Gear disengaged mechanically without a request", "Mechaniczne wyłączenie biegu bez żądania")
one(2712, "Hydraulic power unit leaking", "Nieszczelność hydraulicznego zespołu zasilania")
for first, name in ((2713, "D"), (2722, "E"), (2731, "F")):
    solenoid = part("Pressure control solenoid " + name, "Elektrozawór regulacji ciśnienia " + name)
    run(first, solenoid, SOLENOID)
    run(first + 5, solenoid, ACTUATOR4)
run(2740, part("Transmission fluid temperature sensor B", "Czujnik temperatury oleju skrzyni biegów B"), SENSOR)
run(2745, part("Intermediate shaft speed sensor B", "Czujnik prędkości wałka pośredniego B"), SPEED)
run(2749, part("Intermediate shaft speed sensor C", "Czujnik prędkości wałka pośredniego C"), SPEED)
run(2753, part("Transmission fluid cooler", "Chłodnica oleju skrzyni biegów"), ACTUATOR)
TCC_PRESSURE = part("Torque converter clutch pressure control solenoid",
                    "Elektrozawór regulacji ciśnienia sprzęgła przekładni hydrokinetycznej")
run(2756, TCC_PRESSURE, SOLENOID)
run(2761, TCC_PRESSURE, ["open", "ctl_rp", "ctl_high", "ctl_low"])
run(2765, part("Input or turbine speed sensor B", "Czujnik prędkości wałka wejściowego lub turbiny B"), SPEED)
run(2769, part("Torque converter clutch", "Sprzęgło przekładni hydrokinetycznej"), LOW_HIGH)
run(2771, part("Four-wheel-drive low range switch", "Przełącznik reduktora napędu na cztery koła"), SENSOR4)
run(2775, part("Upshift switch", "Przełącznik zmiany biegu w górę"), ["rp", "low", "high", "int"])
run(2779, part("Downshift switch", "Przełącznik zmiany biegu w dół"), ["rp", "low", "high", "int"])
one(2783, "Torque converter temperature too high", "Zbyt wysoka temperatura przekładni hydrokinetycznej")
one(2784, "Input or turbine speed sensors A and B do not agree",
    "Niezgodność czujników prędkości wałka wejściowego lub turbiny A i B")
one(2785, "Clutch actuator temperature too high", "Zbyt wysoka temperatura siłownika sprzęgła")
one(2786, "Gear shift actuator temperature too high", "Zbyt wysoka temperatura siłownika zmiany biegów")
one(2787, "Clutch temperature too high", "Zbyt wysoka temperatura sprzęgła")
one(2788, "Automated manual gearbox: adaptive learning at its limit",
    "Zautomatyzowana skrzynia manualna: adaptacja na granicy zakresu")
one(2789, "Clutch: adaptive learning at its limit", "Sprzęgło: adaptacja na granicy zakresu")
run(2790, part("Gate select direction", "Kierunek wyboru kulisy"), ["circuit", "low", "high"])
run(2793, part("Gear shift direction", "Kierunek zmiany biegu"), ["circuit", "low", "high"])

# -- P34xx: cylinder deactivation
one(3400, "Cylinder deactivation system: fault", "Układ odłączania cylindrów: usterka", B1)
for n in range(1, 13):
    base = 3401 + 8 * (n - 1)
    for first, (en, pl) in ((base, ("intake", "dolotowym")), (base + 4, ("exhaust", "wylotowym"))):
        valve = part("Cylinder %d deactivation or %s valve control" % (n, en),
                     "Odłączanie cylindra %d lub sterowanie zaworem %s" % (n, pl))
        run(first, valve, ["open", "perf", "ctl_low", "ctl_high"])
one(3497, "Cylinder deactivation system: fault", "Układ odłączania cylindrów: usterka", B2)

# -- U00xx: network buses
for first, bus in ((1, part("High-speed CAN bus", "Szybka magistrala CAN")),
                   (10, part("Medium-speed CAN bus", "Magistrala CAN średniej prędkości")),
                   (19, part("Low-speed CAN bus", "Wolna magistrala CAN")),
                   (28, part("Vehicle communication bus A", "Magistrala komunikacyjna pojazdu A")),
                   (37, part("Vehicle communication bus B", "Magistrala komunikacyjna pojazdu B")),
                   (46, part("Vehicle communication bus C", "Magistrala komunikacyjna pojazdu C")),
                   (55, part("Vehicle communication bus D", "Magistrala komunikacyjna pojazdu D")),
                   (64, part("Vehicle communication bus E", "Magistrala komunikacyjna pojazdu E"))):
    run(first, bus, BUS, letter="U")
one(73, "Control module communication bus A off", "Magistrala komunikacyjna A modułu sterującego wyłączona", letter="U")
each(74, letters("E")[1:], "Control module communication bus %s off", "Magistrala komunikacyjna %s modułu sterującego wyłączona",
     letter="U")

# -- U01xx to U04xx: the control modules a car's network links
MODULES = [
    ("engine control module", "modułem sterowania silnikiem"),
    ("transmission control module", "modułem sterowania skrzynią biegów"),
    ("transfer case control module", "modułem sterowania skrzynką rozdzielczą"),
    ("gear shift control module", "modułem sterowania zmianą biegów"),
    ("cruise control module", "modułem tempomatu"),
    ("injector control module", "modułem sterowania wtryskiwaczami"),
    ("glow plug control module", "modułem sterowania świecami żarowymi"),
    ("throttle actuator control module", "modułem sterowania nastawnikiem przepustnicy"),
    ("alternative fuel control module", "modułem sterowania paliwem alternatywnym"),
    ("fuel pump control module", "modułem sterowania pompą paliwa"),
    ("drive motor control module A", "modułem sterowania silnikiem napędowym A"),
    ("battery energy control module A", "modułem zarządzania energią akumulatora A"),
    ("battery energy control module B", "modułem zarządzania energią akumulatora B"),
    ("four-wheel-drive clutch control module", "modułem sterowania sprzęgłem napędu na cztery koła"),
    ("anti-lock brake system control module", "modułem sterowania układem ABS"),
    ("vehicle dynamics control module", "modułem stabilizacji toru jazdy"),
    ("park brake control module", "modułem sterowania hamulcem postojowym"),
    ("brake system control module", "modułem sterowania układem hamulcowym"),
    ("steering effort control module", "modułem sterowania siłą na kierownicy"),
    ("power steering control module", "modułem sterowania wspomaganiem kierownicy"),
    ("ride level control module", "modułem regulacji poziomu nadwozia"),
    ("body control module", "modułem sterowania nadwoziem"),
    ("instrument panel cluster", "zestawem wskaźników"),
    ("heating and air-conditioning control module", "modułem ogrzewania i klimatyzacji"),
    ("auxiliary heater control module", "modułem sterowania ogrzewaniem dodatkowym"),
    ("immobilizer control module", "modułem immobilizera"),
    ("vehicle security control module", "modułem zabezpieczenia pojazdu"),
    ("steering angle sensor module", "modułem czujnika kąta skrętu kierownicy"),
    ("steering column control module", "modułem sterowania kolumną kierownicy"),
    ("tyre pressure monitor module", "modułem kontroli ciśnienia w oponach"),
    ("body control module A", "modułem sterowania nadwoziem A"),
]
each(301, MODULES, "Software does not match the %s", "Oprogramowanie niezgodne z %s", letter="U")
each(401, MODULES, "Invalid data received from the %s", "Nieprawidłowe dane w komunikacji z %s", letter="U")
one(300, "Control module software incompatible", "Niezgodne oprogramowanie modułu sterującego", letter="U")
one(400, "Invalid data received", "Odebrano nieprawidłowe dane", letter="U")
# Lost communication runs through the same modules, with the first engine
# module lettered and three others at the end.
LOST = ([("engine control module A", "modułem sterowania silnikiem A")] + MODULES[1:13] +
        [("module holding emission-critical data", "modułem przechowującym dane istotne dla emisji"),
         ("four-wheel-drive clutch control module", "modułem sterowania sprzęgłem napędu na cztery koła"),
         ("engine control module B", "modułem sterowania silnikiem B")])
each(100, LOST, "Lost communication with the %s", "Utrata komunikacji z %s", letter="U")
BODY_MODULES = [
    (121, "anti-lock brake system control module", "modułem sterowania układem ABS"),
    (122, "vehicle dynamics control module", "modułem stabilizacji toru jazdy"),
    (123, "yaw rate sensor module", "modułem czujnika prędkości odchylenia"),
    (124, "lateral acceleration sensor module", "modułem czujnika przyspieszenia poprzecznego"),
    (125, "multi-axis acceleration sensor module", "modułem wieloosiowego czujnika przyspieszenia"),
    (126, "steering angle sensor module", "modułem czujnika kąta skrętu kierownicy"),
    (127, "tyre pressure monitor module", "modułem kontroli ciśnienia w oponach"),
    (128, "park brake control module", "modułem sterowania hamulcem postojowym"),
    (129, "brake system control module", "modułem sterowania układem hamulcowym"),
    (130, "steering effort control module", "modułem sterowania siłą na kierownicy"),
    (131, "power steering control module", "modułem sterowania wspomaganiem kierownicy"),
    (132, "ride level control module", "modułem regulacji poziomu nadwozia"),
    (140, "body control module", "modułem sterowania nadwoziem"),
    (141, "body control module A", "modułem sterowania nadwoziem A"),
    (142, "body control module B", "modułem sterowania nadwoziem B"),
    (143, "body control module C", "modułem sterowania nadwoziem C"),
    (144, "body control module D", "modułem sterowania nadwoziem D"),
    (145, "body control module E", "modułem sterowania nadwoziem E"),
    (146, "gateway A", "bramką komunikacyjną A"),
    (151, "restraints control module", "modułem sterowania układem bezpieczeństwa biernego"),
    (155, "instrument panel cluster", "zestawem wskaźników"),
    (156, "information centre A", "centrum informacyjnym A"),
    (157, "information centre B", "centrum informacyjnym B"),
    (158, "head-up display", "wyświetlaczem przeziernym"),
    (159, "parking assist control module", "modułem wspomagania parkowania"),
    (160, "audible alert control module", "modułem sygnałów dźwiękowych"),
    (161, "compass module", "modułem kompasu"),
    (162, "navigation display module", "modułem wyświetlacza nawigacji"),
    (163, "navigation control module", "modułem sterowania nawigacją"),
    (164, "heating and air-conditioning control module", "modułem ogrzewania i klimatyzacji"),
    (165, "rear heating and air-conditioning control module", "tylnym modułem ogrzewania i klimatyzacji"),
    (166, "auxiliary heater control module", "modułem sterowania ogrzewaniem dodatkowym"),
    (167, "immobilizer control module", "modułem immobilizera"),
    (168, "vehicle security control module", "modułem zabezpieczenia pojazdu"),
    (169, "sunroof control module", "modułem sterowania szyberdachem"),
    (170, "restraints system sensor A", "czujnikiem układu bezpieczeństwa biernego A"),
    (171, "restraints system sensor B", "czujnikiem układu bezpieczeństwa biernego B"),
    (172, "restraints system sensor C", "czujnikiem układu bezpieczeństwa biernego C"),
    (173, "restraints system sensor D", "czujnikiem układu bezpieczeństwa biernego D"),
    (180, "front lighting control module", "przednim modułem sterowania oświetleniem"),
    (181, "headlamp levelling control module", "modułem regulacji zasięgu reflektorów"),
    (182, "rear lighting control module", "tylnym modułem sterowania oświetleniem"),
    (184, "radio", "radioodbiornikiem"),
    (185, "antenna control module", "modułem sterowania anteną"),
    (186, "audio amplifier", "wzmacniaczem audio"),
    (191, "television", "odbiornikiem telewizyjnym"),
    (195, "subscription entertainment receiver module", "modułem odbiornika rozrywki abonamentowej"),
    (196, "rear seat entertainment control module", "modułem rozrywki dla tylnych siedzeń"),
    (197, "telephone control module", "modułem telefonu"),
    (198, "telematics control module", "modułem telematyki"),
    (206, "folding top control module", "modułem sterowania składanym dachem"),
    (207, "movable roof control module", "modułem sterowania ruchomym dachem"),
    (212, "steering column control module", "modułem sterowania kolumną kierownicy"),
    (213, "mirror control module", "modułem sterowania lusterkami"),
    (214, "remote function actuation module", "modułem zdalnego uruchamiania funkcji"),
    (229, "heated steering wheel module", "modułem podgrzewania kierownicy"),
    (230, "rear gate module", "modułem tylnej klapy"),
    (231, "rain sensing module", "modułem czujnika deszczu"),
    (232, "left side obstacle detection module", "lewym modułem wykrywania przeszkód"),
    (233, "right side obstacle detection module", "prawym modułem wykrywania przeszkód"),
    (234, "convenience recall module", "modułem pamięci ustawień"),
    (235, "cruise control front distance sensor", "przednim czujnikiem odległości tempomatu"),
]
for number, en, pl in BODY_MODULES:
    one(number, "Lost communication with the " + en, "Utrata komunikacji z " + pl, letter="U")
for first, (kind, pl_kind) in ((187, ("disc player or changer", "odtwarzaczem lub zmieniarką płyt")),
                              (193, ("digital audio control module", "modułem cyfrowego audio"))):
    count = 4 if first == 187 else 2
    each(first, letters("ABCD"[count - 1]), "Lost communication with the " + kind + " %s",
         "Utrata komunikacji z " + pl_kind + " %s", letter="U")
each(199, letters("G"), "Lost communication with door control module %s",
     "Utrata komunikacji z modułem sterowania drzwiami %s", letter="U")
each(208, letters("D"), "Lost communication with seat control module %s",
     "Utrata komunikacji z modułem sterowania fotelem %s", letter="U")
each(215, letters("G"), "Lost communication with door switch %s",
     "Utrata komunikacji z przełącznikiem drzwi %s", letter="U")
each(222, letters("G"), "Lost communication with door window motor %s",
     "Utrata komunikacji z silnikiem szyby drzwi %s", letter="U")


# ---------------------------------------------------------------- output
def group_wording(letter, number):
    for group_letter, first, last, en, pl in GROUPS:
        if group_letter == letter and first <= number <= last:
            return en, pl
    raise SystemExit("no group for %s%04d" % (letter, number))


def required_codes():
    for letter, first, last in REQUIRED_RANGES:
        for number in range(first, last + 1):
            yield letter, number


def line(code, text, qual):
    for field in (text,) + ((qual,) if qual else ()):
        if ";" in field or "'" in field or not field:
            raise SystemExit("%s: a field may not be empty or hold ';' or an apostrophe: %r" % (code, field))
    return "'%s';'%s';" % (code, text) if qual is None else "'%s';'%s';'%s'" % (code, text, qual)


def lists():
    required = set()
    english, polish = [], []
    for letter, number in required_codes():
        code = code_name(letter, number)
        required.add(code)
        en, pl, qual = TABLE.get(code) or group_wording(letter, number) + (None,)
        english.append(line(code, en, qual[0] if qual else None))
        polish.append(line(code, pl, qual[1] if qual else None))
    outside = sorted(set(TABLE) - required)
    if outside:
        raise SystemExit("authored outside the listed ranges: " + ", ".join(outside))
    return english, polish


def main():
    arguments = sys.argv[1:]
    check = "--check" in arguments
    arguments = [a for a in arguments if a != "--check"]
    folder = arguments[0] if arguments else os.path.join(os.path.dirname(__file__), "..", "src", "resources", "obd")
    english, polish = lists()
    files = {name: ("\r\n".join(lines) + "\r\n").encode(encoding)
             for name, lines, encoding in (("KODYOBD_EN", english, "ascii"), ("KODYOBD_PL", polish, "cp1250"))}
    if check:
        stale = []
        for name, content in files.items():
            path = os.path.join(folder, name)
            if not os.path.exists(path) or open(path, "rb").read() != content:
                stale.append(path)
        if stale:
            raise SystemExit("not as the table writes them (run tools/obd_code_lists.py): " + ", ".join(stale))
        return
    os.makedirs(folder, exist_ok=True)
    for name, content in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(content)
    print("%d codes, %d of them with their own text" % (len(english), len(TABLE)))


if __name__ == "__main__":
    main()

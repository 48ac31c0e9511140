# The gainphase session's computation in numpy, as a whole process for
# bench/sessions: T(s) = 100 / (s^2 + 2 s + 100) over a 101-point Bode sweep
# from 0.1 to 1000 rad/s, gain in dB and phase in degrees printed.
import numpy as np

w = np.logspace(-1, 3, 101)
t = np.polyval([100.0], 1j * w) / np.polyval([1.0, 2.0, 100.0], 1j * w)
for wi, g, p in zip(w, 20.0 * np.log10(np.abs(t)), np.angle(t, deg=True)):
    print("%.6g %.6g %.6g" % (wi, g, p))

/* One marked declaration, which d.h repeats as an extern one. */
EXPORT int x;

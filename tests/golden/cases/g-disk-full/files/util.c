/* Two exports, of which the expected header holds only the first four bytes, exte. */
EXPORT int a;
EXPORT int b;

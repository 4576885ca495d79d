EXPORT int x;

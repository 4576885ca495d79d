EXPORT int count;
// later

// Two exports inside namespace geo and one after it closes.
int first;
namespace geo {
EXPORT int area(int w);

EXPORT int perim(int w);
}
EXPORT int outside(void);

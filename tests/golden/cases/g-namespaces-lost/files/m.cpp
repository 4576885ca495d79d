int first;
}
namespace a {
EXPORT int fa(void);

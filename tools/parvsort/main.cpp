// The sorter: reads "$$TEMP$$" and writes "-$TEMP$-" with every level's items in order.
int main() { return 1; }

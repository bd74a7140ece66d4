#!/usr/bin/env python3
"""Writes tests/fixtures/context_large.json: an app context with a 200-line order with modifiers.

Amounts mix the forms the terminals send (texts, JSON integers, JSON reals) so that decoding meets
all of them. Deterministic: the same file every run.
"""
import json
import os

LINES = 200
DISHES = ["Борщ", "Плов", "Салат Цезарь", "Пельмени", "Латте", "Чизкейк", "Том ям", "Паста карбонара"]
EXTRAS = ["Сметана", "Хлеб", "Сыр", "Соус", "Сироп", "Лёд"]


def amount(value, style):
    if style == 0:
        return f"{value:.2f}"
    if style == 1:
        return round(value, 2) if value != int(value) else int(value)
    return str(round(value, 2))


def modifier(i, k):
    price = 20 + (i * 7 + k * 13) % 90
    qty = 1 + (i + k) % 2
    return {"name": EXTRAS[(i + k) % len(EXTRAS)], "quantity": amount(qty, 1), "price": amount(price, k % 3),
            "cost": amount(price * qty, (k + 1) % 3)}


def product(i, half=False):
    price = 150 + (i * 37) % 600 + (0.5 if i % 4 == 0 else 0)
    qty = 1 + i % 3
    cost = price * qty / (2 if half else 1)
    return {"name": f"{DISHES[i % len(DISHES)]} {i}", "quantity": amount(qty, 1), "price": amount(price, i % 3),
            "cost": amount(cost, (i + 1) % 3), "modifiers": [modifier(i, k) for k in range(i % 2)]}


def line(i):
    item = {"itemType": i % 3, "primary": product(i, half=i % 10 == 0)}
    if i % 10 == 0:
        item["secondary"] = product(i + 1000, half=True)
    item["modifiers"] = [modifier(i, 5)] if i % 5 == 0 else []
    return item


context = {
    "terminalId": "7c9e6679-7425-40de-944b-e07fc1f90ae7",
    "greetingText": "Добро пожаловать",
    "roundingRule": "Down",
    "greetingPromoImages": [f"https://images.example.test/promo/{k}.png" for k in range(5)],
    "currentOvraScreen": "OrderScreen",
    "orderOpened": True,
    "order": {
        "orderItems": [line(i) for i in range(LINES)],
        "id": "order-large-1",
        "number": "1042",
        "loyalty": {
            "promotions": [{"name": f"Акция {k}", "tags": ["day"], "imageUrl": f"https://images.example.test/p/{k}.png"}
                           for k in range(5)],
            "clientPointsTotal": 1200,
            "orderPointsSpent": 150.5,
            "promotionsApplied": 2,
            "promotionsAppliedNames": ["Акция 1", "Акция 2"],
            "loyaltyEnabled": True,
        },
        "discountAmount": "250.50",
        "status": "New",
    },
    "settings": {"session_expiration_time_minutes": 180},
}

path = os.path.join(os.path.dirname(__file__), "..", "tests", "fixtures", "context_large.json")
with open(path, "w", encoding="utf-8") as out:
    json.dump(context, out, ensure_ascii=False, separators=(",", ":"))
    out.write("\n")

# The order total the decoder must arrive at, summed here in exact decimals from the written texts.
from decimal import Decimal  # noqa: E402

with open(path, encoding="utf-8") as written:
    order = json.load(written, parse_float=Decimal)["order"]


def product_total(p):
    return Decimal(str(p["cost"])) + sum(Decimal(str(m["cost"])) for m in p["modifiers"])


total = sum(product_total(item["primary"]) + (product_total(item["secondary"]) if "secondary" in item else 0)
            + sum(Decimal(str(m["cost"])) for m in item["modifiers"]) for item in order["orderItems"])
print(f"{os.path.normpath(path)}: {os.path.getsize(path)} bytes, order total {total.normalize():f}")
